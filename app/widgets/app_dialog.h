#pragma once

#include "app_export.h"

#include <QDialog>
#include <QMargins>
#include <QPointer>

#include <functional>

QT_BEGIN_NAMESPACE
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
QT_END_NAMESPACE

class DialogScrim;
class PageScaffold;

// A modal Material dialog drawn inside the window of its anchor widget, on a
// dark scrim that blocks the page below: a title, a content (a message or any
// widget) and right-aligned actions.
//
// Open it with open(); it answers through finished(int) and deletes itself
// (and its scrim) afterwards. Each action closes it with its own result code.
// A dismissible dialog is also closed by a click on the scrim or by Escape,
// with the result kDismissed; one that is not dismissible ignores both.
class POLANICA_APP_EXPORT AppDialog : public QDialog
{
    Q_OBJECT

public:
    // Result of a dialog closed without choosing an action.
    static constexpr int kDismissed = -1;

    enum class ButtonKind { Text, Filled, Outlined };

    explicit AppDialog(QWidget *anchor);
    ~AppDialog() override;
    Q_DISABLE_COPY_MOVE(AppDialog)

    QString title() const;
    void setTitle(const QString &title);

    // A text content in bodyMedium, onSurfaceVariant.
    void setMessage(const QString &message);
    // Any content instead of the message; the dialog takes ownership.
    void setContentWidget(QWidget *content);
    QWidget *contentWidget() const { return m_content; }
    // Space around the content; 24 / 16 / 24 / 24 unless set.
    void setContentMargins(const QMargins &margins);

    // An action that closes the dialog with `result`.
    QPushButton *addButton(const QString &text, ButtonKind kind, int result);

    bool isDismissible() const { return m_dismissible; }
    void setDismissible(bool dismissible) { m_dismissible = dismissible; }

    // A fixed width for the dialog box (otherwise between 280 and 560).
    void setDialogWidth(int width);

    void setVisible(bool visible) override;

    // A dialog with a title, a message and actions; `answered` gets the result
    // code, only while `context` exists and is mounted on its page.
    struct Action
    {
        QString text;
        ButtonKind kind;
        int result;
    };
    static AppDialog *showMessage(QWidget *anchor, const QString &title, const QString &message,
                                  const QList<Action> &actions, bool dismissible, QObject *context,
                                  std::function<void(int result)> answered = {});

public Q_SLOTS:
    void done(int result) override;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void reposition();
    int naturalWidth() const;
    int balancedWidth(int width) const;
    void focusFirstChild();
    void updateAccessibleName();

    QPointer<DialogScrim> m_scrim;
    // The page the dialog was opened on, which takes the focus back.
    QPointer<PageScaffold> m_page;
    QVBoxLayout *m_layout;
    QLabel *m_title;
    QWidget *m_contentHolder;
    QVBoxLayout *m_contentLayout;
    QWidget *m_content = nullptr;
    QWidget *m_actions;
    QHBoxLayout *m_actionsLayout;
    QPointer<QWidget> m_previousFocus;
    int m_fixedWidth = 0;
    bool m_dismissible = true;
    bool m_finished = false;
};
