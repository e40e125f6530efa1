// The lifestyle page at every step, with its dialogs and the undo message.

#include "scene.h"

#include "screens/lifestyle_intro_screen.h"
#include "services/lifestyle_draft_store.h"

#include <QAbstractButton>

using namespace Qt::StringLiterals;

namespace Review {

namespace {

using Prepare = std::function<void(LifestyleIntroScreen *)>;

// The page on a record with `reflection`, after `prepare`; in return mode it
// edits the reflection of a record that a later page opened it for.
std::function<void(Scene &)> lifestyle(const LifestyleReflection &reflection, const Prepare &prepare = {},
                                       bool returnMode = false)
{
    return [reflection, prepare, returnMode](Scene &scene) {
        HearingFormData &record = scene.record();
        record.lifestyleReflection = reflection;
        auto *page = scene.push<LifestyleIntroScreen>(record, returnMode);
        if (prepare) {
            prepare(page);
            settle();
        }
    };
}

LifestyleReflection opening()
{
    LifestyleReflection r;
    r.started = true;
    return r;
}

LifestyleReflection typed()
{
    LifestyleReflection r = opening();
    r.opening = u"休日の夜に、家族と映画を見たい"_s;
    return r;
}

LifestyleReflection activity()
{
    LifestyleReflection r = typed();
    r.opening = u"休日は庭でのんびり過ごしたい"_s;
    r.step = 1;
    return r;
}

LifestyleReflection companions()
{
    LifestyleReflection r = activity();
    r.step = 2;
    r.activity = u"ハンモックで昼寝、本を読む"_s;
    r.companions = u"家族と、ペットと"_s;
    return r;
}

// Every answer given, two of them read from the opening, and two hobbies.
LifestyleReflection answered()
{
    LifestyleReflection r;
    r.started = true;
    r.opening = u"休日の夜に、家族と映画を見たい"_s;
    r.activity = u"映画を見たい"_s;
    r.companions = u"家族と"_s;
    r.fromOpening.insert(u"activity"_s);
    r.fromOpening.insert(u"companions"_s);
    r.values = u"周囲を気にせず、大きな音で楽しめること"_s;
    r.hobbies.append(LifestyleHobby(u"h1"_s, u"ご本人"_s, QString(), u"料理"_s,
                                    u"広いキッチンで、週末に家族と一緒に作りたい"_s, false));
    r.hobbies.append(LifestyleHobby(u"h2"_s, u"お子さん"_s, u"家族2"_s, u"サッカー"_s, QString(), true));
    return r;
}

LifestyleReflection values()
{
    LifestyleReflection r = answered();
    r.values.clear();
    r.step = 3;
    return r;
}

LifestyleReflection family()
{
    LifestyleReflection r = answered();
    r.step = 4;
    return r;
}

// The second hobby open in the hobby editor at `hobbyStep`.
LifestyleReflection editingHobby(int hobbyStep)
{
    LifestyleReflection r = family();
    r.editingHobbyId = u"h2"_s;
    r.hobbyStep = hobbyStep;
    return r;
}

LifestyleReflection story()
{
    LifestyleReflection r = answered();
    r.step = 5;
    r.regenerateStory();
    return r;
}

// Answers changed after the story was written.
LifestyleReflection staleStory()
{
    LifestyleReflection r = story();
    r.values = u"周囲を気にせず楽しめること"_s;
    return r;
}

Prepare pressing(const QString &button)
{
    return [button](LifestyleIntroScreen *page) { press(page, button); };
}

} // namespace

QList<Scenario> lifestyleScenarios()
{
    return {
        {u"lifestyle-0-opening"_s, kWindow, lifestyle(opening())},
        {u"lifestyle-0-suggestions-dialog"_s, kWindow, lifestyle(typed(), pressing(u"lifestyle-next"_s))},
        {u"lifestyle-1-activity"_s, kWindow, lifestyle(activity())},
        {u"lifestyle-2-companions"_s, kWindow, lifestyle(companions())},
        {u"lifestyle-3-values-movie"_s, kWindow, lifestyle(values())},
        {u"lifestyle-4-family"_s, kWindow, lifestyle(family())},
        {u"lifestyle-4-family-removed"_s, kWindow, lifestyle(family(), pressing(u"hobby-remove-h2"_s))},
        {u"lifestyle-4-0-who"_s, kWindow, lifestyle(editingHobby(0))},
        {u"lifestyle-4-1-hobby"_s, kWindow, lifestyle(editingHobby(1))},
        {u"lifestyle-4-2-enjoyment"_s, kWindow, lifestyle(editingHobby(2))},
        {u"lifestyle-5-story"_s, kWindow, lifestyle(story())},
        // Return mode starts at the opening question; answered as it is, the
        // record goes from there straight to the family step and the story.
        {u"lifestyle-5-story-return-mode"_s, kWindow,
         lifestyle(
             story(),
             [](LifestyleIntroScreen *page) {
                 press(page, u"lifestyle-skip"_s);
                 press(page, u"lifestyle-next"_s);
                 scrollToEnd(page);
             },
             true)},
        {u"lifestyle-5-story-stale"_s, kWindow, lifestyle(staleStory())},
        {u"lifestyle-5-edit-story-dialog"_s, kWindow, lifestyle(story(), pressing(u"lifestyle-edit-story"_s))},
        {u"lifestyle-5-rows-open"_s, kWindow,
         lifestyle(story(),
                   [](LifestyleIntroScreen *page) {
                       if (QWidget *rows = page->findChild<QWidget *>(u"lifestyle-rows"_s)) {
                           const QList<QAbstractButton *> headers = rows->findChildren<QAbstractButton *>();
                           if (!headers.isEmpty())
                               headers.first()->click();
                       }
                       settle(600); // the chevron turns
                       scrollToEnd(page);
                   })},
        // A draft of another interview is stored: the start-up check asks.
        {u"lifestyle-start-conflict-dialog"_s, kWindow,
         [](Scene &scene) {
             HearingFormData &other = scene.record();
             other.lifestyleReflection.started = true;
             LifestyleDraftStore::save(other, u"lifestyle"_s);
             lifestyle(LifestyleReflection())(scene);
         }},
    };
}

} // namespace Review
