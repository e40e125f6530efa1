#pragma once

#include "app_export.h"

#include <QHeaderView>
#include <QPointer>
#include <QStyleOptionHeader>

// The headings of the saved answers table. The sort indicator points the way
// the shown order runs, as in a file manager: ▲ while the column ascends (あ
// to ん, oldest first), ▼ while it descends (newest first). Qt's header marks
// an ascending column with SortDown, and which of SortUp and SortDown a style
// draws pointing up differs between styles and platforms (Fusion on Linux
// and on Windows draw them opposite ways): the header asks the style, once,
// by drawing one.
class POLANICA_APP_EXPORT SavedAnswersTableHeader final : public QHeaderView
{
    Q_OBJECT

public:
    explicit SavedAnswersTableHeader(QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(SavedAnswersTableHeader)

    // The indicator the heading of `logicalIndex` shows now.
    QStyleOptionHeader::SortIndicator sortIndicatorShown(int logicalIndex) const;
    // Whether `style` draws `indicator` pointing up (widest at its foot).
    static bool drawsUp(const QStyle *style, QStyleOptionHeader::SortIndicator indicator);

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;

private:
    QStyleOptionHeader::SortIndicator upIndicator() const;

    mutable QPointer<QStyle> m_askedStyle;
    mutable QStyleOptionHeader::SortIndicator m_up = QStyleOptionHeader::SortUp;
};
