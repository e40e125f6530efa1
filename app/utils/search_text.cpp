#include "search_text.h"

#include <QStringList>

namespace SearchText {

QString fold(QStringView text)
{
    // NFKC turns full-width ASCII into ASCII and half-width katakana (voiced
    // marks included) into full-width katakana.
    QString folded = text.toString().normalized(QString::NormalizationForm_KC);
    for (QChar &ch : folded) {
        const char16_t c = ch.unicode();
        if (c >= u'ァ' && c <= u'ヶ')
            ch = QChar(char16_t(c - (u'ァ' - u'ぁ')));
    }
    return folded.toLower();
}

QString digits(QStringView text)
{
    const QString folded = text.toString().normalized(QString::NormalizationForm_KC);
    QString result;
    for (const QChar ch : folded) {
        if (ch >= u'0' && ch <= u'9')
            result += ch;
    }
    return result;
}

namespace {

// Digits with the signs a telephone number is written with, and nothing else.
bool isNumberLike(QStringView word)
{
    bool anyDigit = false;
    for (const QChar ch : word) {
        if (ch >= u'0' && ch <= u'9')
            anyDigit = true;
        else if (ch != u'-' && ch != u'(' && ch != u')' && ch != u'+' && ch != u'.')
            return false;
    }
    return anyDigit;
}

} // namespace

Query::Query(QStringView typed)
{
    const QString folded = fold(typed);
    for (const QStringView word : QStringView(folded).split(u' ', Qt::SkipEmptyParts))
        m_words.append({word.toString(), isNumberLike(word) ? digits(word) : QString()});
}

bool Query::matches(QStringView foldedEntry, QStringView entryDigits) const
{
    for (const Word &word : m_words) {
        if (foldedEntry.contains(word.text))
            continue;
        // A number typed with other separators, or a part of one.
        if (!word.digits.isEmpty() && entryDigits.contains(word.digits))
            continue;
        return false;
    }
    return true;
}

bool Query::narrows(const Query &wider) const
{
    if (wider.m_words.size() > m_words.size())
        return false;
    for (qsizetype i = 0; i < wider.m_words.size(); ++i) {
        const Word &word = m_words.at(i);
        const Word &before = wider.m_words.at(i);
        // A word found in the text contains what it began with. A word that
        // has become a number may be found in the digits alone, where the
        // signs it began with are not.
        if (!word.text.startsWith(before.text) || (before.digits.isEmpty() && !word.digits.isEmpty()))
            return false;
    }
    return true;
}

bool matches(QStringView foldedEntry, QStringView entryDigits, QStringView foldedQuery)
{
    return Query(foldedQuery).matches(foldedEntry, entryDigits);
}

} // namespace SearchText
