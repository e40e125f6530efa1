#pragma once

#include "app_export.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class NavigationStack;

// The root view of the application: applies the single light theme and the
// bundled font, and holds the navigation stack of full-window pages whose
// first page is the home screen. Nothing is loaded before the home screen is
// shown.
//
// Closing the window while a page holds answers that no store has yet asks
// first ("入力中の内容は保存されていません。閉じますか？"); the window stays open
// unless the user chooses "閉じる".
class POLANICA_APP_EXPORT PolanicaApp final : public QWidget
{
    Q_OBJECT

public:
    static constexpr char16_t kTitle[] = u"ポラニカアプリ";

    // `assetsDir` holds fonts/ and icons/.
    explicit PolanicaApp(const QString &assetsDir, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(PolanicaApp)

    static constexpr char16_t kUnsavedCloseMessage[] = u"入力中の内容は保存されていません。閉じますか？";

    NavigationStack *navigationStack() const { return m_stack; }

    // True when a page on the stack holds answers that no store has yet.
    bool hasUnsavedWork() const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindow();
    // Takes a close of the window; false when it must wait for the user.
    bool allowClose();

    NavigationStack *m_stack;
    QPointer<QWidget> m_watchedWindow;
    bool m_closeConfirmed = false;
    bool m_asking = false;
};
