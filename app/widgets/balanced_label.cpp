/*
 * Narrows the rectangle that word-wrapped plain text is drawn in, so that its lines break at a
 * tighter width than the label's own. Painting asks for that width only when the text or the
 * available width differs from the cached one, then positions the narrowed rectangle by alignment
 * and lets the style draw into it.
 */
#include "balanced_label.h"

#include <QPainter>
#include <QStyle>

namespace {

int wrappedHeight(const QFontMetrics &metrics, const QString &text, int width)
{
    return metrics.boundingRect(QRect(0, 0, width, QWIDGETSIZE_MAX), Qt::TextWordWrap, text).height();
}

} // namespace

BalancedLabel::BalancedLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    // paintEvent balances only text that is both plain and word-wrapped; changing either property
    // hands drawing back to QLabel.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

int BalancedLabel::balancedWidth(const QFontMetrics &metrics, const QString &text, int width)
{
    if (width <= 0 || text.isEmpty())
        return width;
    const int height = wrappedHeight(metrics, text, width);
    if (height <= metrics.height())
        return width; // one line: nothing to balance
    // The narrowest width that keeps the number of lines.
    int low = width / 2;
    int high = width;
    if (wrappedHeight(metrics, text, low) <= height)
        return low;
    // Binary search: `low` is known to need more height and `high` to fit, so the loop ends with
    // `high` as the smallest fitting width. From 300 it starts between 150 and 300 and tries 225
    // first.
    while (high - low > 1) {
        const int mid = (low + high) / 2;
        if (wrappedHeight(metrics, text, mid) <= height)
            high = mid;
        else
            low = mid;
    }
    return high;
}

void BalancedLabel::paintEvent(QPaintEvent *event)
{
    // Selectable or editable labels draw through a text control of their own.
    constexpr Qt::TextInteractionFlags kControlled =
        Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable;
    if (textFormat() != Qt::PlainText || !wordWrap() || (textInteractionFlags() & kControlled)) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    if (m_cachedText != text() || m_cachedWidth != area.width()) {
        m_cachedText = text();
        m_cachedWidth = area.width();
        m_cachedBalanced = balancedWidth(fontMetrics(), text(), area.width());
    }
    QRect lines = area;
    lines.setWidth(m_cachedBalanced);
    // With 300 px available and a balanced width of 220, centred text starts 40 px in;
    // left-aligned text needs no move.
    if (alignment() & Qt::AlignHCenter)
        lines.moveLeft(area.left() + (area.width() - m_cachedBalanced) / 2);
    else if (alignment() & Qt::AlignRight)
        lines.moveRight(area.right());
    style()->drawItemText(&painter, lines, int(alignment() | Qt::TextWordWrap), palette(), isEnabled(), text(),
                          foregroundRole());
}
