#include "engine_window.h"

#include "engine_view_controller.h"

#include <QPixmap>
#include <QWidget>

EngineWindow::EngineWindow(EngineProject project)
    : m_project(std::move(project))
{
}

EngineWindow::~EngineWindow()
{
    m_viewController.reset();
}

QWidget *EngineWindow::view() const
{
    return m_viewController ? m_viewController->view() : nullptr;
}

bool EngineWindow::onCreate()
{
    if (!Win32Window::onCreate())
        return false;

    m_viewController.reset();
    // The view is made inside the window: moving a finished widget tree into
    // another parent styles every widget of it again.
    m_viewController = std::make_unique<EngineViewController>(clientArea().size(), m_project, window());
    if (!m_viewController->hasEngine() || !m_viewController->view())
        return false;

    setChildContent(m_viewController->view());

    // Shown from the event loop, after the view's pending start-up work
    // (posted layout requests, deferred calls) and its first frame.
    QMetaObject::invokeMethod(this, &EngineWindow::showAfterFirstFrame, Qt::QueuedConnection);
    return true;
}

void EngineWindow::onDestroy()
{
    // The view goes first, while its parent window still exists.
    m_viewController.reset();
    Win32Window::onDestroy();
}

void EngineWindow::showAfterFirstFrame()
{
    if (!window() || !view())
        return;
    // The first frame, drawn while the window is still hidden: rendering the
    // window polishes, lays out and paints the whole view tree, loading its
    // styles, fonts and icons, so the window never appears blank and the
    // paint of its first exposure only repeats finished work.
    const QPixmap firstFrame = window()->grab();
    Q_UNUSED(firstFrame);
    show();
}
