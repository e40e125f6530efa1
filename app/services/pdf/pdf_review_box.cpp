/*
 * Wraps each item into a text block once, in the constructor, and afterwards only measures and
 * paints those blocks. Both height() and paint() advance by itemHeight() plus the same space
 * below, which is what makes the frame fit the rows; a change to one must be made in the other.
 * The source strings are kept for caption().
 */
#include "pdf_review_box.h"

#include "pdf_frame.h"
#include "pdf_layout_context.h"
#include "pdf_style.h"

PdfReviewBox::PdfReviewBox(const QStringList &items, const PdfLayoutContext &context, qreal width)
    : m_texts(items)
    , m_width(width)
{
    const QMarginsF &padding = PdfStyle::kReviewPadding;
    // Two paddings of 10, the square of 10 and the gap of 8 leave the text width - 38 points.
    const qreal textWidth = width - padding.left() - padding.right() - PdfStyle::kTickSize - PdfStyle::kTickTextGap;
    for (const QString &item : items)
        m_items.emplace_back(item, context.font(false), PdfStyle::kValueSize, textWidth, PdfStyle::kReviewLineSpacing);
}

QString PdfReviewBox::caption() const
{
    return m_texts.isEmpty() ? QString() : m_texts.first();
}

qreal PdfReviewBox::itemHeight(const PdfTextBlock &item) const
{
    // The square ends 3 + 10 = 13 points below the item's top, so lower text must not pull the
    // next row up into it.
    return qMax(item.height(), PdfStyle::kTickOffset + PdfStyle::kTickSize);
}

qreal PdfReviewBox::height() const
{
    qreal height = PdfStyle::kReviewPadding.top() + PdfStyle::kReviewPadding.bottom();
    for (const PdfTextBlock &item : m_items)
        height += itemHeight(item) + PdfStyle::kReviewItemSpaceBelow;
    return height;
}

void PdfReviewBox::paint(PdfCanvas &canvas, QPointF topLeft) const
{
    const PdfFrame frame{std::nullopt, PdfStyle::kReviewBorder, PdfStyle::kHairline, PdfStyle::kCornerRadius};
    frame.paint(canvas, QRectF(topLeft, QSizeF(m_width, height())));
    const PdfFrame tick{std::nullopt, PdfStyle::kTickBorderWidth, PdfStyle::kTickBorder, 0};
    const qreal x = topLeft.x() + PdfStyle::kReviewPadding.left();
    qreal y = topLeft.y() + PdfStyle::kReviewPadding.top();
    for (const PdfTextBlock &item : m_items) {
        tick.paint(canvas, QRectF(x, y + PdfStyle::kTickOffset, PdfStyle::kTickSize, PdfStyle::kTickSize));
        item.paint(canvas, QPointF(x + PdfStyle::kTickSize + PdfStyle::kTickTextGap, y), PdfStyle::kText);
        y += itemHeight(item) + PdfStyle::kReviewItemSpaceBelow;
    }
}
