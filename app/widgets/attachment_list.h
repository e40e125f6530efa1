#pragma once

#include "app_export.h"

#include <QStringList>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QLabel;
class QVBoxLayout;
QT_END_NAMESPACE

// The files attached to an answer: one row per path with the file name
// (shortened in the middle when too long; the full path as tooltip) and a
// remove button, and optionally a comment field per file below its row.
// Hidden while there are none. The paths and comments are the page's; the
// list shows them, writes the comments as they are typed and asks for a
// removal.
class POLANICA_APP_EXPORT AttachmentList final : public QWidget
{
    Q_OBJECT

public:
    // "削除" as a text button, or a close icon with that tooltip.
    enum class RemoveButton { Text, Icon };

    explicit AttachmentList(RemoveButton remove = RemoveButton::Text, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(AttachmentList)

    // A comment field labelled `label` under each file, on `(*comments)[i]`
    // (kept as long as the paths by the page).
    void setComments(QStringList *comments, const QString &label);

    // Shows `paths`; rows are made again only when they changed.
    void setPaths(const QStringList &paths);
    const QStringList &paths() const { return m_paths; }

Q_SIGNALS:
    // "削除" on the row of `index`.
    void removeRequested(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    // Shortens a name label's text to the width it has now.
    static void elide(QLabel *label);

    QVBoxLayout *m_layout;
    QStringList m_paths;
    RemoveButton m_remove;
    QStringList *m_comments = nullptr;
    QString m_commentLabel;
};
