#include "saved_answers_table_header.h"

#include <QStyleOptionHeader>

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

void SavedAnswersTableHeader::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    if (!isSortIndicatorShown() || sortIndicatorSection() != logicalIndex)
        option->sortIndicator = QStyleOptionHeader::None;
    else
        option->sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortUp
                                                                          : QStyleOptionHeader::SortDown;
}
