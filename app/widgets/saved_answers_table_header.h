#pragma once

#include "app_export.h"

#include <QHeaderView>

// The headings of the saved answers table. The sort indicator points the way
// the shown order runs, as in a file manager: ▲ while the column ascends (あ
// to ん, oldest first), ▼ while it descends (newest first). Qt's own header
// marks an ascending column with SortDown, its styles drawing that as ▼.
class POLANICA_APP_EXPORT SavedAnswersTableHeader final : public QHeaderView
{
    Q_OBJECT

public:
    explicit SavedAnswersTableHeader(QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(SavedAnswersTableHeader)

    // The indicator the heading of `logicalIndex` shows now.
    QStyleOptionHeader::SortIndicator sortIndicatorShown(int logicalIndex) const;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;
};
