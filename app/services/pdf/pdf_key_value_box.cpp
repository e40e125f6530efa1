#include "pdf_key_value_box.h"

#include "pdf_layout_context.h"
#include "pdf_style.h"
#include "utils/text_util.h"

#include <QPainter>

using PdfStyle::pt;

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
    const qreal textWidth = width - pt(style.padding.left() + style.padding.right());
    const QFont labelFont = context.font(PdfStyle::kLabelSize, true);
    const QFont valueFont = context.font(PdfStyle::kValueSize, false);
    for (const Row &row : rows) {
        const QString value = TextUtil::isBlank(row.value) ? QString::fromUtf16(kUnansweredText) : row.value;
        Line line{PdfTextBlock(row.label, labelFont, context.device, textWidth),
                  PdfTextBlock(value, valueFont, context.device, textWidth, pt(PdfStyle::kValueLineSpacing))};
        const std::size_t index = content->lines.size();
        for (int i = 0; i < line.value.lineCount(); ++i) {
            const bool last = i + 1 == line.value.lineCount();
            qreal height = i == 0 ? line.label.height() + pt(PdfStyle::kLabelGap) + line.value.lineHeight()
                                  : line.value.lineSpacing() + line.value.lineHeight();
            if (last)
                height += pt(PdfStyle::kKeyValueSpaceBelow);
            content->strips.push_back({index, i, last, height});
        }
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
    const QStringList &label = m_content->lines[m_content->strips[m_firstStrip].line].label.lines();
    return label.join(QString());
}

qreal PdfKeyValueBox::paddingHeight() const
{
    return pt(m_content->style.padding.top() + m_content->style.padding.bottom());
}

qreal PdfKeyValueBox::height() const
{
    qreal height = paddingHeight();
    for (std::size_t i = m_firstStrip; i < m_endStrip; ++i)
        height += m_content->strips[i].height;
    return height;
}

void PdfKeyValueBox::paint(QPainter &painter, QPointF topLeft) const
{
    const Style &style = m_content->style;
    style.frame.paint(painter, QRectF(topLeft, QSizeF(m_content->width, height())));
    const qreal x = topLeft.x() + pt(style.padding.left());
    qreal y = topLeft.y() + pt(style.padding.top());
    for (std::size_t i = m_firstStrip; i < m_endStrip; ++i) {
        const Strip &strip = m_content->strips[i];
        const Line &line = m_content->lines[strip.line];
        if (strip.valueLine == 0) {
            line.label.paint(painter, QPointF(x, y), PdfStyle::kGrey);
            line.value.paint(painter, QPointF(x, y + line.label.height() + pt(PdfStyle::kLabelGap)),
                             PdfStyle::kText, 0, 1);
        } else {
            line.value.paint(painter, QPointF(x, y + line.value.lineSpacing()), PdfStyle::kText,
                             strip.valueLine, 1);
        }
        y += strip.height;
    }
}

std::unique_ptr<PdfElement> PdfKeyValueBox::splitOff(qreal maxHeight)
{
    qreal used = paddingHeight();
    std::size_t end = m_firstStrip;
    while (end < m_endStrip && used + m_content->strips[end].height <= maxHeight) {
        used += m_content->strips[end].height;
        ++end;
    }
    if (end == m_firstStrip || end == m_endStrip)
        return nullptr;
    std::unique_ptr<PdfElement> head(new PdfKeyValueBox(m_content, m_firstStrip, end));
    m_firstStrip = end;
    return head;
}
