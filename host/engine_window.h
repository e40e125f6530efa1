#pragma once

#include "engine_project.h"
#include "win32_window.h"

#include <memory>

class EngineViewController;

// The host window that runs the application: on create it starts the engine
// (loads the application library and takes the root view from its entry),
// makes the view its child content and shows itself once the view's first
// frame is drawn. It owns the view controller and destroys it, with the view,
// before the window goes.
//
// Unlike an embedded engine with a window procedure of its own, the view is
// a Qt widget: Qt delivers its input, paint and font events to it directly,
// so no message is forwarded to it by hand. Qt's platform integration also
// serves the file dialogs, URL and file opening that the application uses,
// so no native plug-ins are registered.
class EngineWindow final : public Win32Window
{
    Q_OBJECT

public:
    explicit EngineWindow(EngineProject project);
    ~EngineWindow() override;
    Q_DISABLE_COPY_MOVE(EngineWindow)

    // The application's root view, or nullptr before create() or after destroy().
    QWidget *view() const;

protected:
    bool onCreate() override;
    void onDestroy() override;

private:
    void showAfterFirstFrame();

    EngineProject m_project;
    std::unique_ptr<EngineViewController> m_viewController;
};
