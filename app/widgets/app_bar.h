#pragma once

#include "app_export.h"

#include <QWidget>

QT_BEGIN_NAMESPACE
class QHBoxLayout;
class QLabel;
class QToolButton;
QT_END_NAMESPACE

// The bar at the top of a pushed page: a back arrow (tooltip "Back") and the
// page title centred, 64 high on the page's background.
//
// By default the arrow closes the page that holds the bar. A page that does
// something else first turns that off and handles backClicked() itself.
class POLANICA_APP_EXPORT AppBar final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 64;

    explicit AppBar(const QString &title, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(AppBar)

    QString title() const;
    void setTitle(const QString &title);

    bool closesPageOnBack() const { return m_closesPageOnBack; }
    void setClosesPageOnBack(bool closes) { m_closesPageOnBack = closes; }

    void setBackButtonVisible(bool visible);

    // Puts `action` (a compact button) at the bar's end, after any added before.
    void addAction(QWidget *action);

Q_SIGNALS:
    void backClicked();

private:
    void onBackClicked();

    QToolButton *m_back;
    QLabel *m_title;
    QHBoxLayout *m_actions;
    bool m_closesPageOnBack = true;
};
