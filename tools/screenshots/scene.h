#pragma once

#include "models/hearing_form_data.h"
#include "polanica_app.h"
#include "widgets/navigation_stack.h"

#include "scratch_preferences.h"

#include <QList>
#include <QSize>
#include <QString>

#include <functional>
#include <list>
#include <utility>

class AppDialog;
class HomeScreen;
class PageScaffold;

namespace Review {

// What a scenario works with: its own window and preferences store, and the
// records that outlive its pages.
struct Scene
{
    PolanicaApp &app;
    Screenshots::ScratchPreferences &preferences;
    std::list<HearingFormData> &records;

    NavigationStack *stack() const { return app.navigationStack(); }
    HomeScreen *home() const;

    template<typename Page, typename... Args>
    Page *push(Args &&...args);

    // A record that lives as long as the scene, for a page to hold.
    HearingFormData &record(const HearingFormData &from = {}) { return records.emplace_back(from); }
};

// One screenshot: <name>.png of a `windowSize` window after `act`.
struct Scenario
{
    QString name;
    QSize windowSize;
    std::function<void(Scene &)> act;
};

inline constexpr QSize kWindow{1280, 720};

QList<Scenario> shellScenarios();
QList<Scenario> homeScenarios();
QList<Scenario> basicInfoScenarios();
QList<Scenario> lifestyleScenarios();
QList<Scenario> planAndLandScenarios();
QList<Scenario> wishAndConfirmationScenarios();
QList<Scenario> savedAnswersScenarios();

// Lets animations, queued work and the lifestyle draft writes run for `ms`,
// so that a page opens on what was stored.
void settle(int ms = 250);

// Sends a key press and release to the focused widget (the window when none).
void key(QWidget *window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Clicks the visible button named `name` under `root`; reports a missing one.
void press(QWidget *root, const QString &name);

// The dialog open in `window`, if any.
AppDialog *openDialog(QWidget *window);

// Clicks the button labelled `text` of the open dialog.
void answer(QWidget *window, const QString &text);

// Scrolls the page so that `child` stands `above` below the top of its view.
void scrollTo(PageScaffold *page, const QString &child, int above = 24);
void scrollToEnd(PageScaffold *page);

// The customer of most pages, with the basic information filled in.
HearingFormData sampleRecord();

template<typename Page, typename... Args>
Page *Scene::push(Args &&...args)
{
    auto *page = new Page(std::forward<Args>(args)...);
    stack()->push(page);
    settle();
    return page;
}

} // namespace Review
