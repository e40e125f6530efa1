#pragma once

#include "app_export.h"

#include <QWidget>

QT_BEGIN_NAMESPACE
class QScrollArea;
class QVBoxLayout;
QT_END_NAMESPACE

class AppBar;

// The frame of a full-window page: an optional app bar, then one vertically
// scrolling column inside the page margins, stretched to the full width and
// starting at the top. Pages put their content into contentLayout().
class POLANICA_APP_EXPORT PageScaffold : public QWidget
{
    Q_OBJECT

public:
    // The widest the page's column gets; wider windows centre it.
    static constexpr int kMaxColumnWidth = 760;

    // Which page margins the column uses (AppSpacing).
    enum class Margins { Input, NoKeyboard };
    // A scrolling column at most kMaxColumnWidth wide, or the whole window
    // for a page that scrolls inside itself (a table).
    enum class Body { Column, FullWindow };

    // An empty title makes a page without an app bar.
    explicit PageScaffold(const QString &title, Margins margins = Margins::Input, QWidget *parent = nullptr,
                          Body body = Body::Column);
    ~PageScaffold() override;
    Q_DISABLE_COPY_MOVE(PageScaffold)

    AppBar *appBar() const { return m_appBar; }

    // Gives the focus to firstFocus(). The navigation stack calls it when the
    // page opens, and when it shows again without a control of its own to
    // go back to; dialogs call it when what had the focus went with them.
    virtual void focusFirstControl();
    // The same once the page has been laid out and painted: unless the focus
    // has gone somewhere of its own by then, or whatever has it (a step of
    // the page built anew).
    enum class Taking { UnlessMoved, Always };
    void requestFirstFocus(Taking taking = Taking::UnlessMoved);

    // Room kept free at the foot of the page, where a snack bar stands: the
    // page's column ends above it, what showed at the column's foot moving
    // up with it, so the bar covers no control.
    void setBottomInset(int inset);
    int bottomInset() const { return m_bottomInset; }
    QVBoxLayout *contentLayout() const { return m_contentLayout; }
    // The page's scroll area; nullptr for a full-window body.
    QScrollArea *scrollArea() const { return m_scrollArea; }

protected:
    // The control a user starts with: the first one below the app bar when
    // it shows without scrolling. A page that is read rather than filled in
    // (no control in sight) gives its scrolling column, where the arrows,
    // Page Up/Down, Home and End scroll and Tab goes on to the first
    // control. Pages with fields give their first field.
    virtual QWidget *firstFocus() const;
    // Whether `widget` shows whole in the page's scroll area, with the room
    // around it that the focus keeps (so focusing it scrolls nothing).
    bool isInView(const QWidget *widget) const;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    AppBar *m_appBar = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QVBoxLayout *m_contentLayout;
    QMargins m_padding;
    int m_bottomInset = 0;
    bool m_focusPending = false;
    Taking m_focusTaking = Taking::UnlessMoved;
};
