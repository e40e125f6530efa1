#pragma once

#include "polanica_app.h"
#include "services/lifestyle_draft_store.h"

#include <QCoreApplication>
#include <QEvent>
#include <QString>

#include <memory>

// The application window as the GUI tests open it in init() and close it in
// cleanup(). The preferences store stays the test's own.
namespace GuiTest {

// Shown at the size the layouts are checked against; wait for it with
// QTest::qWaitForWindowExposed.
inline std::unique_ptr<PolanicaApp> showApp()
{
    auto app = std::make_unique<PolanicaApp>(QString::fromUtf8(POLANICA_TEST_ASSETS_DIR));
    app->resize(1280, 720);
    app->show();
    return app;
}

// Closes the window, lets draft writes finish and deletes the pages it left,
// so that no late reply reaches the next test or its store.
inline void closeApp(std::unique_ptr<PolanicaApp> &app)
{
    app.reset();
    LifestyleDraftStore::waitForPendingWrites();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace GuiTest
