#pragma once

#include "app_export.h"

#include <QStringList>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QVBoxLayout;
QT_END_NAMESPACE

// The files attached to an answer: one row per path with the file name
// (shortened in the middle when too long; the full path as tooltip) and a
// "削除" button. Hidden while there are none. The paths are the page's; the
// list only shows them and asks for a removal.
class POLANICA_APP_EXPORT AttachmentList final : public QWidget
{
    Q_OBJECT

public:
    explicit AttachmentList(QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(AttachmentList)

    // Shows `paths`; rows are made again only when they changed.
    void setPaths(const QStringList &paths);
    const QStringList &paths() const { return m_paths; }

Q_SIGNALS:
    // "削除" on the row of `index`.
    void removeRequested(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void elideNames();

    QVBoxLayout *m_layout;
    QStringList m_paths;
};
