#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Text as the saved answers search compares it: full-width letters, digits
// and signs as their ASCII forms, half-width katakana as full-width, katakana
// as hiragana, Latin letters in lower case; so "ﾔﾏﾀﾞ", "ヤマダ" and "やまだ"
// find each other, and so do "０９０" and "090".
namespace SearchText {

QString fold(QStringView text);
// The ASCII digits of `text` after folding (for telephone numbers typed with
// any separators, in any width).
QString digits(QStringView text);

// A search as typed, folded and split once, to be matched against every row.
// It finds an entry when every word of the query, split at white space, is in
// the entry's folded text; a word of digits and telephone signs is also
// looked for, as its digits alone, in the entry's digits.
class Query final
{
public:
    struct Word
    {
        QString text;
        // The word's digits when it reads as (part of) a telephone number.
        QString digits;
    };

    Query() = default;
    explicit Query(QStringView typed);

    bool isEmpty() const { return m_words.isEmpty(); }
    bool matches(QStringView foldedEntry, QStringView entryDigits) const;
    // True when every entry this query matches is matched by `wider` too
    // (the same words, each typed further, perhaps more words after), so that
    // only what `wider` found needs looking at.
    bool narrows(const Query &wider) const;
    // Split at white space; none is empty, none holds a space.
    const QList<Word> &words() const { return m_words; }

private:
    QList<Word> m_words;
};

// The same, for a query folded by the caller.
bool matches(QStringView foldedEntry, QStringView entryDigits, QStringView foldedQuery);

} // namespace SearchText
