// Renders the lifestyle page at every step, with its dialogs and the undo
// message, into PNG files for review. Runs offscreen against a throw-away
// preferences store.

#include "models/hearing_form_data.h"
#include "interview/lifestyle_intro_controller.h"
#include "screens/lifestyle_intro_screen.h"
#include "services/lifestyle_draft_store.h"
#include "theme/app_theme.h"
#include "widgets/navigation_stack.h"

#include "scratch_preferences.h"
#include "screenshot_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextStream>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Draft writes are waited for too, so that a page opens on what was stored.
void settle(int ms = 150)
{
    // The wait runs on every turn of the event loop, not once at the end, so a write queued by an
    // event is picked up on a later turn.
    Screenshots::settle(ms, &LifestyleDraftStore::waitForPendingWrites);
}

// Clicks the first visible button of that name, passing over hidden ones that share it. With no
// match it only prints a line to stderr and returns, so the shot is still taken, without the
// click.
void press(QWidget *root, const QString &name)
{
    const QList<QAbstractButton *> buttons = root->findChildren<QAbstractButton *>(name);
    for (QAbstractButton *button : buttons) {
        if (button->isVisible()) {
            button->click();
            return;
        }
    }
    QTextStream(stderr) << "no button " << name << '\n';
}

// The bar's maximum follows the layout, so callers settle first and scroll afterwards.
void scrollToEnd(LifestyleIntroScreen *page)
{
    QScrollBar *bar = page->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
}

// Both phrases listed in `fromOpening` occur word for word in `opening`. `step` is left alone;
// callers set it to choose the page's step.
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

// Each shot builds its own window and record, so shots share only the output folder and the
// installed preferences store.
class Shooter
{
public:
    explicit Shooter(QDir outDir)
        : m_outDir(std::move(outDir))
    {
    }

    // Opens the page on `record`, lets `prepare` act on it, then saves the
    // window as <name>.png.
    void shoot(const QString &name, const LifestyleReflection &reflection,
               const std::function<void(LifestyleIntroScreen *)> &prepare = {}, bool returnMode = false)
    {
        // Declared before the stack, so that it is destroyed after it.
        HearingFormData record;
        // The record gets a copy, so what a page changes does not reach the caller: `family` still
        // holds h2 after the shot that removes it, and `who` is built from it.
        record.lifestyleReflection = reflection;
        NavigationStack stack;
        stack.setFirstPage(new QWidget);
        // The pointer position below depends on this height: y = 700 lies 20 pixels above the
        // bottom edge of 720.
        stack.resize(1280, 720);
        stack.show();
        stack.activateWindow();
        // Keep the pointer off the controls, so that none shows its hover.
        QCursor::setPos(stack.mapToGlobal(QPoint(100, 700)));
        auto *page = new LifestyleIntroScreen(record, returnMode, u"basic_info"_s);
        stack.push(page);
        // The page has to be shown and laid out before `prepare`, because press() finds only
        // visible buttons.
        settle();
        if (prepare) {
            prepare(page);
            settle();
        }
        Screenshots::save(&stack, m_outDir, name + u".png"_s);
        // Lets queued events and draft writes finish while the record and the stack still exist.
        stack.hide();
        settle(50);
    }

private:
    QDir m_outDir;
};

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first.
    Screenshots::useOffscreenPlatform();
    QApplication app(argc, argv);
    AppTheme::registerAssets(QStringLiteral(POLANICA_ASSETS_DIR));
    AppTheme::apply(app);

    const QDir outDir = Screenshots::outputDir(argc, argv);
    // Stays installed until main returns, and is destroyed before `app`.
    const Screenshots::ScratchPreferences preferences;

    Shooter shooter(outDir);

    LifestyleReflection opening;
    opening.started = true;
    shooter.shoot(u"lifestyle-0-opening"_s, opening);

    LifestyleReflection typed = opening;
    typed.opening = u"休日の夜に、家族と映画を見たい"_s;
    shooter.shoot(u"lifestyle-0-suggestions-dialog"_s, typed,
                  [](LifestyleIntroScreen *page) { press(page, u"lifestyle-next"_s); });

    // Each of these early records copies the one before and adds to it, so a change here also
    // reaches `companions`.
    LifestyleReflection activity = typed;
    activity.opening = u"休日は庭でのんびり過ごしたい"_s;
    activity.step = 1;
    shooter.shoot(u"lifestyle-1-activity"_s, activity);

    LifestyleReflection companions = activity;
    companions.step = 2;
    companions.activity = u"ハンモックで昼寝、本を読む"_s;
    companions.companions = u"家族と、ペットと"_s;
    shooter.shoot(u"lifestyle-2-companions"_s, companions);

    LifestyleReflection values = answered();
    // Only this answer is emptied; the film activity and companions stay.
    values.values.clear();
    values.step = 3;
    shooter.shoot(u"lifestyle-3-values-movie"_s, values);

    LifestyleReflection family = answered();
    family.step = 4;
    shooter.shoot(u"lifestyle-4-family"_s, family);
    shooter.shoot(u"lifestyle-4-family-removed"_s, family,
                  [](LifestyleIntroScreen *page) { press(page, u"hobby-remove-h2"_s); });

    LifestyleReflection who = family;
    // Has to match the id of a hobby in answered(). The three shots differ only in `hobbyStep`, 0
    // to 2.
    who.editingHobbyId = u"h2"_s;
    who.hobbyStep = 0;
    shooter.shoot(u"lifestyle-4-0-who"_s, who);
    who.hobbyStep = 1;
    shooter.shoot(u"lifestyle-4-1-hobby"_s, who);
    who.hobbyStep = 2;
    shooter.shoot(u"lifestyle-4-2-enjoyment"_s, who);

    LifestyleReflection story = answered();
    story.step = 5;
    // Runs once the answers are in place, as the story is made from them.
    story.regenerateStory();
    shooter.shoot(u"lifestyle-5-story"_s, story);
    // Return mode starts at the opening question; answered as it is, the
    // record goes from there straight to the family step and the story.
    shooter.shoot(u"lifestyle-5-story-return-mode"_s, story, [](LifestyleIntroScreen *page) {
        press(page, u"lifestyle-skip"_s);
        // The next button must be visible before it can be pressed.
        settle();
        press(page, u"lifestyle-next"_s);
        settle();
        scrollToEnd(page);
    }, true);

    LifestyleReflection stale = story;
    // Changed after regenerateStory(), which is not run again, so the story still reflects the
    // longer answer.
    stale.values = u"周囲を気にせず楽しめること"_s;
    shooter.shoot(u"lifestyle-5-story-stale"_s, stale);
    shooter.shoot(u"lifestyle-5-edit-story-dialog"_s, story,
                  [](LifestyleIntroScreen *page) { press(page, u"lifestyle-edit-story"_s); });
    shooter.shoot(u"lifestyle-5-rows-open"_s, story, [](LifestyleIntroScreen *page) {
        if (QWidget *rows = page->findChild<QWidget *>(u"lifestyle-rows"_s)) {
            const QList<QAbstractButton *> headers = rows->findChildren<QAbstractButton *>();
            if (!headers.isEmpty())
                headers.first()->click();
        }
        settle(600); // the chevron turns
        // Comes after the wait, since opened rows lengthen the page and move its end.
        scrollToEnd(page);
    });

    // A draft of another interview is stored: the start-up check asks.
    HearingFormData other;
    other.lifestyleReflection.started = true;
    // All shots share one store, so a shot added after this one would find this draft too.
    LifestyleDraftStore::save(other, u"lifestyle"_s);
    shooter.shoot(u"lifestyle-start-conflict-dialog"_s, LifestyleReflection());
    return 0;
}
