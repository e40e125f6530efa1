/*
 * Chooses the sort arrow for each heading so that ascending order points up whatever the style. Qt
 * fills in the style option first, then the indicator is replaced according to the section sorted,
 * its order and the direction the style was found to draw. That direction comes from rendering an
 * arrow off screen and is kept until the style changes.
 */
#include "saved_answers_table_header.h"

#include <QImage>
#include <QPainter>
#include <QStyle>

#include <algorithm>

SavedAnswersTableHeader::SavedAnswersTableHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
}

QStyleOptionHeader::SortIndicator SavedAnswersTableHeader::sortIndicatorShown(int logicalIndex) const
{
    QStyleOptionHeader option;
    initStyleOptionForIndex(&option, logicalIndex);
    return option.sortIndicator;
}

bool SavedAnswersTableHeader::drawsUp(const QStyle *style, QStyleOptionHeader::SortIndicator indicator)
{
    QStyleOptionHeader option;
    option.rect = QRect(0, 0, 32, 32);
    option.sortIndicator = indicator;
    option.palette.setColor(QPalette::ButtonText, Qt::black);
    option.palette.setColor(QPalette::WindowText, Qt::black);
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    // Only alpha is counted below, so the background must be fully transparent and the arrow
    // colour merely opaque.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    style->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &option, &painter);
    painter.end();
    // The ink of each row: an arrow is widest at its base.
    QList<int> ink;
    for (int y = 0; y < image.height(); ++y) {
        int row = 0;
        for (int x = 0; x < image.width(); ++x)
            row += qAlpha(image.pixel(x, y));
        ink << row;
    }
    const auto inked = [](int row) { return row > 0; };
    const qsizetype top = std::find_if(ink.cbegin(), ink.cend(), inked) - ink.cbegin();
    // Index of the last inked row. With nothing drawn, top is 32 and bottom is -1, so the result
    // is false.
    const qsizetype bottom = ink.crend() - std::find_if(ink.crbegin(), ink.crend(), inked) - 1;
    const qsizetype widest = std::max_element(ink.cbegin(), ink.cend()) - ink.cbegin();
    // With ink in rows 12 to 19 and the widest at 19, 7 > 0 means up; with the widest at 12, 0 > 7
    // fails.
    return bottom > top && widest - top > bottom - widest;
}

QStyleOptionHeader::SortIndicator SavedAnswersTableHeader::upIndicator() const
{
    // The QPointer clears itself when the style is destroyed, so a new style at the same address
    // is still asked.
    if (m_askedStyle != style()) {
        m_askedStyle = style();
        // A style that draws neither way up is left to Qt's convention.
        m_up = !drawsUp(style(), QStyleOptionHeader::SortUp) && drawsUp(style(), QStyleOptionHeader::SortDown)
                   ? QStyleOptionHeader::SortDown
                   : QStyleOptionHeader::SortUp;
    }
    return m_up;
}

void SavedAnswersTableHeader::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    if (!isSortIndicatorShown() || sortIndicatorSection() != logicalIndex) {
        option->sortIndicator = QStyleOptionHeader::None;
        return;
    }
    const QStyleOptionHeader::SortIndicator up = upIndicator();
    const QStyleOptionHeader::SortIndicator down =
        up == QStyleOptionHeader::SortUp ? QStyleOptionHeader::SortDown : QStyleOptionHeader::SortUp;
    // Where a style draws SortDown pointing up, ascending gives SortDown and descending gives
    // SortUp.
    option->sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? up : down;
}
