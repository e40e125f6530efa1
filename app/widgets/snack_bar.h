#pragma once

#include "app_export.h"

#include <QPointer>
#include <QWidget>

#include <functional>

QT_BEGIN_NAMESPACE
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;
QT_END_NAMESPACE

// A transient message at the bottom of the window: one line of text, an
// optional action, and a close button when it stays until dismissed.
//
// Messages of one window are shown one after another; a new message waits
// until the one shown has gone. Each hides itself after its duration
// (4 seconds unless given), when its action is pressed, or when dismissed.
class POLANICA_APP_EXPORT SnackBar final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kDefaultDurationMs = 4000;
    // A duration that keeps the message until the user or the code dismisses it.
    static constexpr int kUntilDismissed = 0;

    struct Action
    {
        QString label;
        // The handler runs only while this object exists.
        QObject *context = nullptr;
        std::function<void()> handler;
    };

    // Queues `text` in the window of `anchor`; returns the message, which
    // deletes itself once it has been dismissed.
    static SnackBar *showMessage(QWidget *anchor, const QString &text, int durationMs = kDefaultDurationMs);
    static SnackBar *showMessage(QWidget *anchor, const QString &text, const Action &action,
                                 int durationMs = kDefaultDurationMs);

    // The message shown now in the window of `anchor`, or nullptr.
    static SnackBar *current(const QWidget *anchor);
    // Every message shown or waiting in the window of `anchor`, oldest first.
    static QList<SnackBar *> messages(const QWidget *anchor);
    // Dismisses the message shown now; the next one waiting follows.
    static void hideCurrent(const QWidget *anchor);

    QString text() const;
    QString actionLabel() const;
    int durationMs() const { return m_durationMs; }
    bool isDismissed() const { return m_dismissed; }

    void dismiss();

Q_SIGNALS:
    void dismissed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SnackBar(QWidget *window, const QString &text, int durationMs);

    friend class SnackBarHost;
    void start();
    void triggerAction();

    QLabel *m_label;
    QPushButton *m_actionButton = nullptr;
    QToolButton *m_closeButton = nullptr;
    QTimer *m_timer;
    int m_durationMs;
    Action m_action;
    QPointer<QObject> m_actionContext;
    bool m_dismissed = false;
};
