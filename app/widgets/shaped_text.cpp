/*
 * Shapes a text once on unbroken lines and records the x of every cursor position, so that later
 * widths are subtractions rather than new layouts. LineBreaking picks the breaks by calling back
 * into measure, and layOut then puts the chosen lines into the same QTextLayout. That layout is
 * shared state: laying out different lines replaces the earlier ones, while the recorded positions
 * stay as they were.
 */
#include "shaped_text.h"

#include <QTextLayout>

#include <algorithm>

namespace {

// A width no line reaches.
constexpr qreal kUnbroken = 1'000'000;

bool isWhite(QChar c)
{
    return c.isSpace() || c == QChar::LineSeparator;
}

} // namespace

ShapedText::ShapedText(const QString &text, const QFont &font, QPaintDevice *device)
    : m_text(text)
    , m_font(font)
{
    QString laid = text;
    // One character replaces one character, so positions in the layout are also positions in
    // m_text.
    laid.replace(u'\n', QChar::LineSeparator);
    m_layout = std::make_unique<QTextLayout>(laid, font, device);
    m_layout->setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    m_layout->setTextOption(option);
    const int size = int(laid.size());
    // One more than the length, for the position after the last character.
    m_x.fill(0, size + 1);
    m_layout->beginLayout();
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLineWidth(kUnbroken);
        // The end position of a line is also the start of the next, which overwrites it with its
        // own x.
        for (int i = line.textStart(); i <= std::min(size, line.textStart() + line.textLength()); ++i)
            m_x[i] = line.cursorToX(i);
        m_unbrokenWidth = std::max(m_unbrokenWidth, line.naturalTextWidth());
    }
    m_layout->endLayout();
    // The pieces between the places a line may break.
    int paragraph = 0;
    // An empty text, or the empty paragraph after a final "\n", still passes through here once and
    // adds no piece.
    while (paragraph <= size) {
        int end = int(m_text.indexOf(u'\n', paragraph));
        if (end < 0)
            end = size;
        const QList<LineBreaking::Rank> places = LineBreaking::ranks(QStringView(m_text).sliced(paragraph, end - paragraph));
        int piece = paragraph;
        for (int at = paragraph + 1; at <= end; ++at) {
            // The paragraph's end is tested first because places is not read at that position.
            if (at == end || places.at(at - paragraph) != LineBreaking::Rank::Never) {
                m_widestPiece = std::max(m_widestPiece, measure(piece, at));
                piece = at;
            }
        }
        paragraph = end + 1;
    }
}

ShapedText::~ShapedText() = default;

// Both positions must lie in one paragraph, since x starts afresh on each line. For "ab " from 0
// to 3, the space is dropped and the result is m_x[2] - m_x[0]; a stretch of white space alone
// gives 0.
qreal ShapedText::measure(int from, int to) const
{
    while (to > from && isWhite(m_text.at(to - 1)))
        --to;
    return to > from ? m_x.at(to) - m_x.at(from) : 0;
}

QList<LineBreaking::Line> ShapedText::breakLines(qreal width, LineBreaking::Filling filling) const
{
    return LineBreaking::breakLines(m_text, width, [this](int from, int to) { return measure(from, to); }, filling);
}

qreal ShapedText::balancedWidth(qreal width) const
{
    return LineBreaking::balancedWidth(m_text, width, [this](int from, int to) { return measure(from, to); });
}

QTextLayout &ShapedText::layOut(const QList<LineBreaking::Line> &lines) const
{
    // The flag matters for an empty list: it would equal the initial m_laidOut although the layout
    // still holds the constructor's unbroken lines.
    const bool same = m_laidOutValid && m_laidOut.size() == lines.size()
                      && std::equal(lines.cbegin(), lines.cend(), m_laidOut.cbegin(),
                                    [](const LineBreaking::Line &a, const LineBreaking::Line &b) {
                                        return a.start == b.start && a.length == b.length;
                                    });
    if (same)
        return *m_layout;
    // Each line as long as asked (an unwrapped layout would run on to the
    // paragraph's end).
    QTextOption option = m_layout->textOption();
    option.setWrapMode(QTextOption::WrapAnywhere);
    m_layout->setTextOption(option);
    m_layout->beginLayout();
    for (const LineBreaking::Line &wanted : lines) {
        QTextLine line = m_layout->createLine();
        if (!line.isValid())
            break;
        // Only the length is applied; each line starts where the one before it ended, so the lines
        // must follow on from the start of the text without gaps.
        line.setNumColumns(wanted.length);
    }
    m_layout->endLayout();
    m_laidOut = lines;
    m_laidOutValid = true;
    return *m_layout;
}
