/*
 * Rewrites, cuts or refuses an edit before a text field takes it. The static functions build a
 * filter of one kind with the pattern or limit it needs, and apply() switches on that kind. Its
 * result pairs a text with a cursor: the folding kinds replace unit for unit and hand the cursor
 * on, while kinds that drop text work out a new one. A filter keeps nothing between edits, so the
 * caller passes in the earlier text.
 */
#include "text_input_filter.h"

#include <QTextBoundaryFinder>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The part of `text` that matches `pattern`, match after match.
QString keepMatches(const QRegularExpression &pattern, QStringView text)
{
    QString kept;
    QRegularExpressionMatchIterator it = pattern.globalMatch(text.toString());
    while (it.hasNext())
        kept += it.next().captured();
    return kept;
}

// Offset just after the first `count` grapheme clusters of `text`.
qsizetype offsetAfterCharacters(const QString &text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype seen = 0;
    qsizetype position = 0;
    // Boundaries are UTF-16 offsets, not counts: for "e", a combining accent and "x", a count of 1
    // gives offset 2, so the accent stays with its letter. A text with fewer clusters than asked
    // for runs out of boundaries (-1) and is taken whole.
    while (seen < count) {
        position = finder.toNextBoundary();
        if (position < 0)
            return text.size();
        ++seen;
    }
    return position;
}

// Each character of `text` through `fold`; one UTF-16 unit for another, so the
// cursor stays where it was.
template<typename Fold>
QString foldEach(QString text, Fold fold)
{
    for (QChar &ch : text)
        ch = QChar(fold(ch.unicode()));
    return text;
}

} // namespace

TextInputFilter::TextInputFilter(Kind kind, QRegularExpression pattern, int maxCharacters)
    : m_kind(kind)
    , m_pattern(std::move(pattern))
    , m_maxCharacters(maxCharacters)
{
}

TextInputFilter TextInputFilter::allow(const QRegularExpression &pattern)
{
    return TextInputFilter(Kind::Allow, pattern, 0);
}

TextInputFilter TextInputFilter::digitsOnly()
{
    return allow(QRegularExpression(u"[0-9]"_s));
}

TextInputFilter TextInputFilter::foldFullWidthDigits()
{
    return TextInputFilter(Kind::FoldDigits, QRegularExpression(), 0);
}

TextInputFilter TextInputFilter::foldDashes()
{
    return TextInputFilter(Kind::FoldDashes, QRegularExpression(), 0);
}

TextInputFilter TextInputFilter::acceptWhole(const QRegularExpression &pattern)
{
    return TextInputFilter(Kind::AcceptWhole, pattern, 0);
}

TextInputFilter TextInputFilter::maxLength(int maxCharacters)
{
    // A negative limit becomes 0, which lets no character in.
    return TextInputFilter(Kind::MaxLength, QRegularExpression(), qMax(0, maxCharacters));
}

TextInputFilter::Edit TextInputFilter::apply(const QString &before, const Edit &edit) const
{
    switch (m_kind) {
    case Kind::Allow: {
        const qsizetype cursor = qBound<qsizetype>(0, edit.cursor, edit.text.size());
        // Each side of the cursor is filtered alone, so the length of the kept head is the new
        // cursor. With "[0-9]", "1a2b" and cursor 2 give "1" and "2": the text "12" with cursor 1.
        // A match cannot span the cursor, which makes no difference to patterns of one character.
        const QString head = keepMatches(m_pattern, QStringView(edit.text).left(cursor));
        const QString tail = keepMatches(m_pattern, QStringView(edit.text).mid(cursor));
        return Edit{head + tail, head.size()};
    }
    case Kind::FoldDigits:
        return Edit{foldEach(edit.text,
                             [](char16_t ch) -> char16_t {
                                 if (ch == u'．')
                                     return u'.';
                                 // '７' lies 7 after '０', so it becomes '0' + 7, which is '7'.
                                 return ch >= u'０' && ch <= u'９' ? char16_t(ch - u'０' + u'0') : ch;
                             }),
                    edit.cursor};
    case Kind::FoldDashes:
        return Edit{foldEach(edit.text,
                             [](char16_t ch) -> char16_t {
                                 switch (ch) {
                                 case u'ー': // long vowel mark, the hyphen key in kana mode
                                 case u'ｰ':
                                 case u'‐':
                                 case u'‑':
                                 case u'‒':
                                 case u'–':
                                 case u'—':
                                 case u'―':
                                 case u'−':
                                     return u'－';
                                 default:
                                     return ch;
                                 }
                             }),
                    edit.cursor};
    case Kind::AcceptWhole:
        // hasMatch() accepts a match anywhere in the text, so the pattern has to bring its own
        // anchors.
        if (m_pattern.match(edit.text).hasMatch())
            return edit;
        return Edit{before, before.size()};
    case Kind::MaxLength: {
        if (characterCount(edit.text) <= m_maxCharacters)
            return edit;
        // Typing into a full field leaves it as it was.
        if (characterCount(before) == m_maxCharacters)
            return Edit{before, qMin(edit.cursor, before.size())};
        // With a limit of 3, pasting "cde" after "ab" gives "abcde" with cursor 5; the cut is at
        // 3, leaving "abc" with the cursor pulled back to 3.
        const qsizetype cut = offsetAfterCharacters(edit.text, m_maxCharacters);
        return Edit{edit.text.left(cut), qMin(edit.cursor, cut)};
    }
    }
    return edit;
}

qsizetype TextInputFilter::characterCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}
