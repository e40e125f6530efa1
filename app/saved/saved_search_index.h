#pragma once

#include "saved_list_entry.h"
#include "utils/search_text.h"

#include <QList>
#include <QString>

#include <vector>

// The search texts and digits of every row of the list, each kind in one
// text, the rows one after another. A word is looked for once through all of
// them, not row by row: the scan runs at the speed of a character search over
// the whole text, and only where a word's first character stands is more
// compared. Rows are parted by a space, which no word of a query holds, so a
// word is only ever found within one row. Finds exactly what
// SearchText::Query::matches finds row by row.
class SavedSearchIndex final
{
public:
    SavedSearchIndex() = default;
    explicit SavedSearchIndex(const QList<SavedListEntry> &entries);

    int rowCount() const { return int(m_textStarts.size()) - 1; }
    // One flag per row: whether `query` finds it.
    std::vector<char> matches(const SearchText::Query &query) const;

private:
    // Marks in `found` the rows whose part of `text` holds `word`.
    static void markRows(const QString &text, const std::vector<qsizetype> &starts, const QString &word,
                         std::vector<char> &found);

    QString m_texts;
    QString m_digits;
    // Where each row begins in the two texts; one more for the end.
    std::vector<qsizetype> m_textStarts;
    std::vector<qsizetype> m_digitStarts;
};
