#include "pdf_line_breaker.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>

#include <vector>

namespace PdfLineBreaker {
namespace {

// Closing brackets and quotes, punctuation, iteration and prolonged sound
// marks, middle dots, dashes and leaders, small kana, and units written after
// a number.
constexpr QStringView kNoStart =
    u"、。，．,.：；:;？！?!‼⁇⁈⁉）］｝〕〉》」』】〙〗〟’”｠»)]}"
    u"゛゜ヽヾゝゞ々〻ー―‐‑–—…‥・･"
    u"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
    u"｡､｣ｧｨｩｪｫｬｭｮｯｰﾞﾟ％%‰℃°′″¢";

// Opening brackets and quotes, and currency signs written before a number.
constexpr QStringView kNoEnd = u"（［｛〔〈《「『【〘〖〝‘“｟«([{＄$￥¥£＃#";

// A paragraph is measured in short slices: a layout line must stay within the
// range of Qt's fixed-point coordinates, and finding a position in a line
// takes time along the line.
constexpr qsizetype kMeasureSlice = 128;

bool contains(QStringView set, char32_t c)
{
    return c <= 0xFFFF && set.contains(QChar(char16_t(c)));
}

bool isHardBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n': case u'\r': case 0x0B: case 0x0C: case 0x85: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

char32_t codePointAt(const QString &text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[i + 1]);
    return c.unicode();
}

char32_t codePointBefore(const QString &text, qsizetype i)
{
    const QChar c = text[i - 1];
    if (c.isLowSurrogate() && i >= 2 && text[i - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[i - 2], c);
    return c.unicode();
}

class ParagraphWrapper
{
public:
    ParagraphWrapper(const QString &text, const QFont &font, QPaintDevice *device, qreal width)
        : m_text(text)
        , m_font(font)
        , m_device(device)
        , m_width(width)
        , m_breakOpportunity(std::size_t(text.size()) + 1, false)
    {
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
        m_bounds.push_back(0);
        for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary())
            m_bounds.push_back(at);
        if (m_bounds.back() != text.size())
            m_bounds.push_back(text.size());

        QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
        for (qsizetype at = lines.toNextBoundary(); at > 0; at = lines.toNextBoundary())
            m_breakOpportunity[std::size_t(at)] = true;

        measure();
    }

    void wrapInto(QStringList &out) const
    {
        const std::size_t last = m_bounds.size() - 1;
        const QFontMetricsF metrics(m_font, m_device);
        std::size_t from = 0;
        while (from < last) {
            std::size_t to = from + 1;
            while (to < last && visibleWidth(from, to + 1) <= m_width)
                ++to;
            if (to < last)
                to = chooseBreak(from, to);
            // Drawn alone, the line loses the kerning with the character
            // that follows it in the paragraph, so it is measured again.
            while (to > from + 1 && metrics.horizontalAdvance(lineText(from, to)) > m_width)
                to = chooseBreak(from, to - 1);
            out.append(lineText(from, to));
            from = to;
            // White space at a break belongs to neither line.
            while (from < last && isSpaceAt(from))
                ++from;
        }
    }

private:
    void measure()
    {
        m_x.assign(m_bounds.size(), 0);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        qreal origin = 0;
        for (std::size_t first = 0; first + 1 < m_bounds.size();) {
            std::size_t end = first + 1;
            while (end + 1 < m_bounds.size() && m_bounds[end + 1] - m_bounds[first] <= kMeasureSlice)
                ++end;
            const qsizetype offset = m_bounds[first];
            QTextLayout layout(m_text.mid(offset, m_bounds[end] - offset), m_font, m_device);
            layout.setTextOption(option);
            layout.beginLayout();
            const QTextLine line = layout.createLine();
            layout.endLayout();
            for (std::size_t i = first + 1; i <= end; ++i)
                m_x[i] = origin + line.cursorToX(int(m_bounds[i] - offset));
            origin = m_x[end];
            first = end;
        }
    }

    bool isSpaceAt(std::size_t grapheme) const
    {
        return QChar::isSpace(codePointAt(m_text, m_bounds[grapheme]));
    }

    // Width of graphemes [from, to) without the white space that ends them.
    qreal visibleWidth(std::size_t from, std::size_t to) const
    {
        while (to > from && isSpaceAt(to - 1))
            --to;
        return m_x[to] - m_x[from];
    }

    QString lineText(std::size_t from, std::size_t to) const
    {
        while (to > from && isSpaceAt(to - 1))
            --to;
        return m_text.mid(m_bounds[from], m_bounds[to] - m_bounds[from]);
    }

    // May the line [from, at) end at `at` and the next one start there?
    bool allowsBreak(std::size_t from, std::size_t at) const
    {
        const std::size_t last = m_bounds.size() - 1;
        std::size_t next = at;
        while (next < last && isSpaceAt(next))
            ++next;
        if (next < last && !mayStartLine(codePointAt(m_text, m_bounds[next])))
            return false;
        std::size_t end = at;
        while (end > from && isSpaceAt(end - 1))
            --end;
        return end > from && mayEndLine(codePointBefore(m_text, m_bounds[end]));
    }

    // The latest break at or before `limit`: a line-break opportunity of the
    // text first, so that Latin words stay whole; any character boundary when
    // a word alone is wider than the line; `limit` itself when the rules
    // cannot be kept at all.
    std::size_t chooseBreak(std::size_t from, std::size_t limit) const
    {
        for (std::size_t at = limit; at > from; --at) {
            if (m_breakOpportunity[std::size_t(m_bounds[at])] && allowsBreak(from, at))
                return at;
        }
        for (std::size_t at = limit; at > from; --at) {
            if (!isSpaceAt(at) && allowsBreak(from, at))
                return at;
        }
        return limit;
    }

    const QString &m_text;
    const QFont &m_font;
    QPaintDevice *m_device;
    qreal m_width;
    std::vector<qsizetype> m_bounds;
    std::vector<bool> m_breakOpportunity;
    std::vector<qreal> m_x;
};

} // namespace

bool mayStartLine(char32_t c)
{
    return !contains(kNoStart, c);
}

bool mayEndLine(char32_t c)
{
    return !contains(kNoEnd, c);
}

QStringList wrap(QStringView text, const QFont &font, QPaintDevice *device, qreal width)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isHardBreak(text[i]))
            continue;
        const QString paragraph = text.sliced(start, i - start).toString();
        if (paragraph.isEmpty())
            lines.append(QString());
        else
            ParagraphWrapper(paragraph, font, device, width).wrapInto(lines);
        if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    return lines;
}

} // namespace PdfLineBreaker
