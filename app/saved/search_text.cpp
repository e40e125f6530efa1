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

bool matches(QStringView foldedEntry, QStringView entryDigits, QStringView foldedQuery)
{
    const QList<QStringView> words = foldedQuery.split(u' ', Qt::SkipEmptyParts);
    for (QStringView word : words) {
        if (foldedEntry.contains(word))
            continue;
        // A number typed with other separators, or a part of one.
        if (isNumberLike(word) && entryDigits.contains(digits(word)))
            continue;
        return false;
    }
    return true;
}

} // namespace SearchText
