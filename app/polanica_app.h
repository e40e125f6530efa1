#pragma once

#include "app_export.h"

#include <QString>
#include <QWidget>

class NavigationStack;

// The root view of the application: applies the single light theme and the
// bundled font, and holds the navigation stack of full-window pages whose
// first page is the home screen. Nothing is loaded before the home screen is
// shown.
class POLANICA_APP_EXPORT PolanicaApp final : public QWidget
{
    Q_OBJECT

public:
    static constexpr char16_t kTitle[] = u"ポラニカアプリ";

    // `assetsDir` holds fonts/ and icons/.
    explicit PolanicaApp(const QString &assetsDir, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(PolanicaApp)

    NavigationStack *navigationStack() const { return m_stack; }

private:
    NavigationStack *m_stack;
};
