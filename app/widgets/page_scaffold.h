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
    QVBoxLayout *contentLayout() const { return m_contentLayout; }
    // The page's scroll area; nullptr for a full-window body.
    QScrollArea *scrollArea() const { return m_scrollArea; }

private:
    AppBar *m_appBar = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QVBoxLayout *m_contentLayout;
};
