#include "pdf_review_box.h"

#include "pdf_frame.h"
#include "pdf_layout_context.h"
#include "pdf_style.h"

#include <QPainter>

using PdfStyle::pt;

PdfReviewBox::PdfReviewBox(const QStringList &items, const PdfLayoutContext &context, qreal width)
    : m_width(width)
{
    const QMarginsF &padding = PdfStyle::kReviewPadding;
    const qreal textWidth =
        width - pt(padding.left() + padding.right() + PdfStyle::kTickSize + PdfStyle::kTickTextGap);
    const QFont font = context.font(PdfStyle::kValueSize, false);
    for (const QString &item : items)
        m_items.emplace_back(item, font, context.device, textWidth, pt(PdfStyle::kReviewLineSpacing));
}

QString PdfReviewBox::caption() const
{
    return m_items.empty() ? QString() : m_items.front().lines().join(QString());
}

qreal PdfReviewBox::itemHeight(const PdfTextBlock &item) const
{
    return qMax(item.height(), pt(PdfStyle::kTickOffset + PdfStyle::kTickSize));
}

qreal PdfReviewBox::height() const
{
    qreal height = pt(PdfStyle::kReviewPadding.top() + PdfStyle::kReviewPadding.bottom());
    for (const PdfTextBlock &item : m_items)
        height += itemHeight(item) + pt(PdfStyle::kReviewItemSpaceBelow);
    return height;
}

void PdfReviewBox::paint(QPainter &painter, QPointF topLeft) const
{
    const PdfFrame frame{std::nullopt, PdfStyle::kReviewBorder, PdfStyle::kHairline, PdfStyle::kCornerRadius};
    frame.paint(painter, QRectF(topLeft, QSizeF(m_width, height())));
    const PdfFrame tick{std::nullopt, PdfStyle::kTickBorderWidth, PdfStyle::kTickBorder, 0};
    const qreal x = topLeft.x() + pt(PdfStyle::kReviewPadding.left());
    qreal y = topLeft.y() + pt(PdfStyle::kReviewPadding.top());
    for (const PdfTextBlock &item : m_items) {
        tick.paint(painter, QRectF(x, y + pt(PdfStyle::kTickOffset), pt(PdfStyle::kTickSize), pt(PdfStyle::kTickSize)));
        item.paint(painter, QPointF(x + pt(PdfStyle::kTickSize + PdfStyle::kTickTextGap), y), PdfStyle::kText);
        y += itemHeight(item) + pt(PdfStyle::kReviewItemSpaceBelow);
    }
}
