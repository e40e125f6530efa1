/*
 * Lays the search texts of all rows end to end in one string and their telephone digits in a
 * second one, keeping the offset of each row. A query is answered word by word: markRows scans a
 * whole string and flags the rows it hits, and matches keeps the rows flagged for every word.
 */
#include "saved_search_index.h"

SavedSearchIndex::SavedSearchIndex(const QList<SavedListEntry> &entries)
{
    qsizetype texts = 0;
    qsizetype digits = 0;
    for (const SavedListEntry &entry : entries) {
        texts += entry.searchText.size() + 1;
        digits += entry.telephoneDigits.size() + 1;
    }
    m_texts.reserve(texts);
    m_digits.reserve(digits);
    m_textStarts.reserve(std::size_t(entries.size()) + 1);
    m_digitStarts.reserve(std::size_t(entries.size()) + 1);
    for (const SavedListEntry &entry : entries) {
        m_textStarts.push_back(m_texts.size());
        m_texts += entry.searchText;
        m_texts += u' ';
        m_digitStarts.push_back(m_digits.size());
        m_digits += entry.telephoneDigits;
        m_digits += u' ';
    }
    // The extra end offset lets markRows read starts[row + 1] for the last row too: the texts "ab"
    // and "c" give 0, 3 and 5.
    m_textStarts.push_back(m_texts.size());
    m_digitStarts.push_back(m_digits.size());
}

void SavedSearchIndex::markRows(const QString &text, const std::vector<qsizetype> &starts, const QString &word,
                                std::vector<char> &found)
{
    const QStringView all(text);
    const QChar first = word.front();
    const QStringView rest = QStringView(word).sliced(1);
    std::size_t row = 0;
    qsizetype at = 0;
    for (;;) {
        at = all.indexOf(first, at);
        if (at < 0 || at + word.size() > all.size())
            return;
        if (all.sliced(at + 1, rest.size()) != rest) {
            ++at;
            continue;
        }
        // The row it stands in (the scan only moves on); then on to the next row.
        while (starts[row + 1] <= at)
            ++row;
        found[row] = 1;
        at = starts[row + 1];
    }
}

std::vector<char> SavedSearchIndex::matches(const SearchText::Query &query) const
{
    // A default-built index holds no offsets, so rowCount() is -1 there.
    const auto rows = std::size_t(rowCount() < 0 ? 0 : rowCount());
    // Every row starts as found, so a query without words finds them all.
    std::vector<char> result(rows, 1);
    std::vector<char> found(rows);
    for (const SearchText::Query::Word &word : query.words()) {
        std::fill(found.begin(), found.end(), char(0));
        markRows(m_texts, m_textStarts, word.text, found);
        // markRows takes the word's first character, so an empty digit string must not reach it.
        if (!word.digits.isEmpty())
            markRows(m_digits, m_digitStarts, word.digits, found);
        for (std::size_t row = 0; row < rows; ++row)
            result[row] = char(result[row] & found[row]);
    }
    return result;
}
