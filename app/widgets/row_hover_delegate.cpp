/*
 * Tints every cell of the row under the pointer, and breaks text too wide for one line with the
 * program's own line breaking instead of the style's. Painting and shownLines both fill a copy of
 * the option through initStyleOption, and textArea measures that copy to choose between the
 * style's drawing and the wrapped path. There, wrappedLines settles the lines and paintLines draws
 * them over a background painted without text. The hovered row is read from the table at each
 * paint, so the table must repaint a row when its hover changes.
 */
#include "row_hover_delegate.h"

#include "saved_answers_table.h"
#include "shaped_text.h"

#include "theme/app_colors.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <limits>

// The cast is for the QObject parent, which must be non-const and owns the delegate.
RowHoverDelegate::RowHoverDelegate(const SavedAnswersTable *table)
    : QStyledItemDelegate(const_cast<SavedAnswersTable *>(table))
    , m_table(table)
{
}

void RowHoverDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The view marks only the cell under the pointer; the row's hover is
    // painted by paintHover instead.
    option->state.setFlag(QStyle::State_MouseOver, false);
}

void RowHoverDelegate::paintHover(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    if (index.row() == m_table->hoveredRow())
        painter->fillRect(option.rect, AppColors::withOpacity(AppColors::onSurface, AppColors::hoverOpacity));
}

QRect RowHoverDelegate::textArea(const QStyleOptionViewItem &item, bool *wraps) const
{
    const QWidget *view = item.widget;
    QStyle *style = view ? view->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    // The inset matches the one Qt's common style gives item text: a frame margin of 2 makes 3 px
    // a side, so 100 px leaves 94 for the text.
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view).adjusted(margin, 0, -margin, 0);
    // A text on one line is drawn as the style draws it.
    *wraps = !item.text.isEmpty() && !item.text.contains(u'\n') && (item.features & QStyleOptionViewItem::WrapText)
             && QFontMetricsF(item.font).horizontalAdvance(item.text) > area.width();
    return area;
}

void RowHoverDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    // A virtual call, so a subclass's additions such as WrapText are in the copy before it is
    // measured.
    initStyleOption(&item, index);
    bool wraps = false;
    const QRect area = textArea(item, &wraps);
    if (!wraps) {
        // The tint goes first, or it would lie over the text. The base class gets the untouched
        // option because it calls initStyleOption itself.
        paintHover(painter, option, index);
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    paintBackground(painter, option, index);
    paintLines(painter, item, area);
}

QStringList RowHoverDelegate::shownLines(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    bool wraps = false;
    const QRect area = textArea(item, &wraps);
    return wraps ? wrappedLines(item, area) : QStringList{item.text};
}

QStringList RowHoverDelegate::wrappedLines(const QStyleOptionViewItem &item, const QRect &area) const
{
    const ShapedText shaped(item.text, item.font, item.widget ? const_cast<QWidget *>(item.widget) : nullptr);
    const QFontMetricsF metrics(item.font);
    // Only whole lines count: 64 px at 20 px a line gives 3. A cell lower than one line still
    // shows one.
    const int fitting = std::max(1, int(area.height() / (metrics.ascent() + metrics.descent())));
    // Between phrases where the cell holds the text so; else as full as the
    // rule allows, before anything is cut.
    QList<LineBreaking::Line> lines = shaped.breakLines(area.width());
    if (lines.size() > fitting)
        lines = shaped.breakLines(area.width(), LineBreaking::Filling::Full);
    // The lines that fit, the last ending in "…" if more would follow.
    QStringList shown;
    for (qsizetype i = 0; i < lines.size() && i < fitting; ++i) {
        const bool cut = i == fitting - 1 && lines.size() > fitting;
        // The cut line takes all the remaining text, since its own part alone could fit and get no
        // ellipsis. With 3 lines and room for 2, the second runs from its start to the end of the
        // text.
        const QString rest = item.text.mid(lines.at(i).start, cut ? -1 : lines.at(i).length).trimmed();
        shown << (cut ? metrics.elidedText(rest, Qt::ElideRight, area.width()) : rest);
    }
    return shown;
}

void RowHoverDelegate::paintLines(QPainter *painter, const QStyleOptionViewItem &item, const QRect &area) const
{
    // The lines are already settled, so the width is practically unlimited and the joined newlines
    // do the breaking.
    const ShapedText drawn(wrappedLines(item, area).join(u'\n'), item.font, painter->device());
    QTextLayout &layout = drawn.layOut(drawn.breakLines(std::numeric_limits<int>::max()));
    const QFontMetricsF metrics(item.font);
    const qreal lineHeight = metrics.ascent() + metrics.descent();
    const qreal height = layout.lineCount() * lineHeight;
    for (int i = 0; i < layout.lineCount(); ++i)
        layout.lineAt(i).setPosition(QPointF(0, i * lineHeight));
    qreal top = area.top();
    // Two 20 px lines in a 64 px area start 12 px down.
    if (item.displayAlignment & Qt::AlignVCenter)
        top += (area.height() - height) / 2;
    else if (item.displayAlignment & Qt::AlignBottom)
        top += area.height() - height;
    const QPalette::ColorGroup group = item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    painter->save();
    painter->setPen(item.palette.color(group, item.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                     : QPalette::Text));
    layout.draw(painter, QPointF(area.left(), top));
    painter->restore();
}

void RowHoverDelegate::paintBackground(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    paintHover(painter, option, index);
    // QStyledItemDelegate::paint would fill the text in again.
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    // Cleared only after initStyleOption, which sets the text from the index.
    plain.text.clear();
    const QWidget *view = option.widget;
    QStyle *style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, view);
}
