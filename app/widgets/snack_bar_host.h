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
// While one shows, every page of the window keeps the bar's height free at
// its foot (reservedChanged, PageScaffold::setBottomInset), so the bar
// covers no control.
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
    // The height pages keep free at their foot: the shown bar's, or 0.
    int reservedHeight() const;

Q_SIGNALS:
    void reservedChanged(int height);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit SnackBarHost(QWidget *window);

    void showNext();
    void onDismissed(SnackBar *bar);
    void place();
    void reserve(int height);

    QWidget *m_window;
    QPointer<SnackBar> m_current;
    QList<QPointer<SnackBar>> m_waiting;
    int m_reserved = 0;
};
