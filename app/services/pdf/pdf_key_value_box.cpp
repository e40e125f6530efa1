/*
 * Lays out label and value rows as one flat list of strips, the smallest pieces a page break may
 * separate, and measures, paints and cuts the box by walking a range of them. The constructor sets
 * the text and builds the list once; from then on the content is constant and shared. splitOff()
 * gives the leading strips to a new box and moves this box's start past them, so both parts draw
 * from the same content. The strip heights fixed in the constructor must match the steps paint()
 * takes.
 */
#include "pdf_key_value_box.h"

#include "pdf_layout_context.h"
#include "pdf_style.h"
#include "utils/text_util.h"

PdfKeyValueBox::Style PdfKeyValueBox::headerStyle()
{
    return {Kind::HeaderBox,
            {PdfStyle::kHeaderFill, PdfStyle::kHeaderBorder, PdfStyle::kHairline, PdfStyle::kCornerRadius},
            PdfStyle::kHeaderPadding};
}

PdfKeyValueBox::Style PdfKeyValueBox::cardStyle()
{
    return {Kind::Card, {std::nullopt, PdfStyle::kCardBorder, PdfStyle::kHairline, 0}, PdfStyle::kCardPadding};
}

PdfKeyValueBox::PdfKeyValueBox(const Rows &rows, const Style &style, const PdfLayoutContext &context,
                               qreal width)
{
    auto content = std::make_shared<Content>();
    content->style = style;
    content->width = width;
    const qreal textWidth = width - style.padding.left() - style.padding.right();
    for (const Row &row : rows) {
        const QString value = TextUtil::isBlank(row.value) ? QString::fromUtf16(kUnansweredText) : row.value;
        Line line{row.label, PdfTextBlock(row.label, context.font(true), PdfStyle::kLabelSize, textWidth),
                  PdfTextBlock(value, context.font(false), PdfStyle::kValueSize, textWidth,
                               PdfStyle::kValueLineSpacing)};
        const std::size_t index = content->lines.size();
        const int labelLines = line.labelBlock.lineCount();
        // Label lines before the last stand alone; the last is tied to the first value line, so
        // that a label is not left at the foot of a page without its value. A two-line label with
        // a three-line value gives the label/value pairs (0, -1), (1, 0), (-1, 1) and (-1, 2).
        for (int i = 0; i + 1 < labelLines; ++i)
            content->strips.push_back({index, i, -1, line.labelBlock.lineHeight()});
        content->strips.push_back({index, labelLines - 1, 0,
                                   line.labelBlock.lineHeight() + PdfStyle::kLabelGap + line.value.lineHeight()});
        for (int i = 1; i < line.value.lineCount(); ++i)
            content->strips.push_back({index, -1, i, line.value.lineSpacing() + line.value.lineHeight()});
        // Added to the last strip only, so a part cut off in the middle of a value ends without
        // this space.
        content->strips.back().height += PdfStyle::kKeyValueSpaceBelow;
        content->lines.push_back(std::move(line));
    }
    m_endStrip = content->strips.size();
    m_content = std::move(content);
}

PdfKeyValueBox::PdfKeyValueBox(std::shared_ptr<const Content> content, std::size_t firstStrip,
                               std::size_t endStrip)
    : m_content(std::move(content))
    , m_firstStrip(firstStrip)
    , m_endStrip(endStrip)
{
}

QString PdfKeyValueBox::caption() const
{
    if (m_firstStrip >= m_endStrip)
        return {};
    // After a cut inside a value, this is still the label of that value, though the part does not
    // show it.
    return m_content->lines[m_content->strips[m_firstStrip].line].label;
}

qreal PdfKeyValueBox::paddingHeight() const
{
    return m_content->style.padding.top() + m_content->style.padding.bottom();
}

qreal PdfKeyValueBox::height() const
{
    // Both parts of a cut box are framed in full, so each counts the top and bottom padding.
    qreal height = paddingHeight();
    for (std::size_t i = m_firstStrip; i < m_endStrip; ++i)
        height += m_content->strips[i].height;
    return height;
}

qreal PdfKeyValueBox::firstPartHeight() const
{
    return m_firstStrip < m_endStrip ? paddingHeight() + m_content->strips[m_firstStrip].height : height();
}

void PdfKeyValueBox::paint(PdfCanvas &canvas, QPointF topLeft) const
{
    const Style &style = m_content->style;
    style.frame.paint(canvas, QRectF(topLeft, QSizeF(m_content->width, height())));
    const qreal x = topLeft.x() + style.padding.left();
    qreal y = topLeft.y() + style.padding.top();
    for (std::size_t i = m_firstStrip; i < m_endStrip; ++i) {
        const Strip &strip = m_content->strips[i];
        const Line &line = m_content->lines[strip.line];
        qreal top = y;
        if (strip.labelLine >= 0) {
            line.labelBlock.paint(canvas, QPointF(x, top), PdfStyle::kGrey, strip.labelLine, 1);
            top += line.labelBlock.lineHeight() + PdfStyle::kLabelGap;
        } else {
            // A further value line keeps the spacing above it even as the first strip of a part,
            // since its strip height includes it.
            top += line.value.lineSpacing();
        }
        if (strip.valueLine >= 0)
            line.value.paint(canvas, QPointF(x, top), PdfStyle::kText, strip.valueLine, 1);
        y += strip.height;
    }
}

std::unique_ptr<PdfElement> PdfKeyValueBox::splitOff(qreal maxHeight)
{
    qreal used = paddingHeight();
    std::size_t end = m_firstStrip;
    // With padding of 20, strips of 30, 15 and 15 and a maxHeight of 70, two strips are taken
    // (65); the third would make 80.
    while (end < m_endStrip && used + m_content->strips[end].height <= maxHeight) {
        used += m_content->strips[end].height;
        ++end;
    }
    // A cut must leave at least one strip on each side, so there is none when nothing fits or when
    // everything does.
    if (end == m_firstStrip || end == m_endStrip)
        return nullptr;
    std::unique_ptr<PdfElement> head(new PdfKeyValueBox(m_content, m_firstStrip, end));
    m_firstStrip = end;
    return head;
}
