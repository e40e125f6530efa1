#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

class SnackBar;

// The queue of transient messages of one window: shows them one at a time at
// the bottom edge, below any open dialog, and keeps them there on resizes.
class SnackBarHost final : public QObject
{
    Q_OBJECT

public:
    // The window's host, created on first use.
    static SnackBarHost *forWindow(QWidget *window);
    static SnackBarHost *find(const QWidget *window);

    void enqueue(SnackBar *bar);
    SnackBar *current() const { return m_current; }
    QList<SnackBar *> messages() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit SnackBarHost(QWidget *window);

    void showNext();
    void onDismissed(SnackBar *bar);
    void place();

    QWidget *m_window;
    QPointer<SnackBar> m_current;
    QList<QPointer<SnackBar>> m_waiting;
};
