// Renders the basic information page into PNG files for review: the top of
// the page, the project site with each state of its two switches, and the
// buttons at the end. Runs offscreen on a preferences store in a temporary
// folder.

#include "models/hearing_form_data.h"
#include "polanica_app.h"
#include "screens/basic_info_screen.h"
#include "theme/app_theme.h"
#include "widgets/checkbox_list_tile.h"
#include "widgets/expansion_tile.h"
#include "widgets/navigation_stack.h"

#include "scratch_preferences.h"
#include "screenshot_support.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>
#include <list>
#include <utility>

using namespace Qt::StringLiterals;
using Screenshots::settle;

namespace {

// A filled-in form for the pictures. The project site differs from the current address, so the two
// can be told apart, and the family notes run over two lines.
HearingFormData sampleRecord()
{
    HearingFormData record;
    record.customerName = u"山田 太郎"_s;
    record.customerFurigana = u"ヤマダ タロウ"_s;
    record.phone = u"090-1234-5678"_s;
    record.email = u"taro.yamada@example.jp"_s;
    record.postalCode = u"2270062"_s;
    record.currentAddress = u"神奈川県横浜市青葉区青葉台1-2-3"_s;
    record.projectSite = u"東京都町田市南つくし野2丁目"_s;
    record.spouseStatus = u"あり"_s;
    record.childBoyCount = u"1"_s;
    record.childGirlCount = u"2"_s;
    record.otherFamilyNotes = u"将来は両親と同居予定\n小型犬1匹"_s;
    return record;
}

// Takes one picture per call, each from a new page with its own copy of the record, so what
// `prepare` changes in one picture does not reach the next. It keeps a reference to the app and
// must not outlive it.
class Shooter
{
public:
    Shooter(PolanicaApp &app, QDir outDir)
        : m_app(app)
        , m_outDir(std::move(outDir))
    {
    }

    // Opens the page for a copy of `record`, lets `prepare` act on it, scrolls
    // `anchor` into view (the top when empty) and saves the window.
    void shoot(const QString &name, const HearingFormData &record, const QString &anchor = {},
               const std::function<void(BasicInfoScreen *)> &prepare = {})
    {
        // Pages are deleted later than they close; their records stay.
        HearingFormData &copy = m_records.emplace_back(record);
        NavigationStack *stack = m_app.navigationStack();
        auto *page = new BasicInfoScreen(copy);
        stack->push(page);
        settle();
        // Optional: calling an empty std::function would throw.
        if (prepare)
            prepare(page);
        // Lets the changes made by `prepare` reach the layout before the position of the anchor is
        // measured.
        settle();
        if (!anchor.isEmpty()) {
            // An anchor that is not found leaves the page at its top, and the picture is still
            // saved.
            if (auto *target = page->findChild<QWidget *>(anchor)) {
                QScrollBar *bar = page->scrollArea()->verticalScrollBar();
                // Measured against the scrolled content and not the window, so the current scroll
                // position does not matter.
                const QPoint inCanvas = target->mapTo(page->scrollArea()->widget(), QPoint(0, 0));
                // Leaves 24 pixels above the anchor: at y = 600 the bar goes to 576. The bar
                // limits the value to its range, so an anchor at y = 10 gives 0 and not -14.
                bar->setValue(inCanvas.y() - 24);
            }
        }
        Screenshots::save(&m_app, m_outDir, name + u".png"_s);
        // Back to the first page, so that the next call starts from the same stack.
        stack->closeToFirst();
        settle();
    }

private:
    PolanicaApp &m_app;
    QDir m_outDir;
    // A list, because its elements stay in place as it grows; the references held by earlier pages
    // would break if a vector moved its contents.
    std::list<HearingFormData> m_records;
};

// Clicks a switch by object name; with an unknown name nothing happens and the picture shows the
// page unchanged.
void press(BasicInfoScreen *page, const QString &name)
{
    if (auto *tile = page->findChild<CheckboxListTile *>(name))
        tile->click();
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication, which picks its platform while it is constructed.
    Screenshots::useOffscreenPlatform();
    QApplication application(argc, argv);

    const QDir outDir = Screenshots::outputDir(argc, argv);
    // Declared outside the block below, so the temporary store outlives the app that uses it.
    const Screenshots::ScratchPreferences preferences;

    {
        PolanicaApp app(QStringLiteral(POLANICA_ASSETS_DIR));
        app.resize(1280, 720);
        app.show();
        settle();
        Shooter shooter(app, outDir);

        shooter.shoot(u"basic-info-1-top"_s, HearingFormData());
        shooter.shoot(u"basic-info-2-filled"_s, sampleRecord());
        shooter.shoot(u"basic-info-3-site-field"_s, sampleRecord(), u"basic-postal-code"_s);
        shooter.shoot(u"basic-info-4-same-as-current"_s, sampleRecord(), u"basic-postal-code"_s,
                      [](BasicInfoScreen *page) { press(page, u"basic-same-as-current"_s); });
        shooter.shoot(u"basic-info-5-no-site"_s, sampleRecord(), u"basic-postal-code"_s,
                      [](BasicInfoScreen *page) { press(page, u"basic-site-missing"_s); });
        shooter.shoot(u"basic-info-6-buttons"_s, sampleRecord(), u"basic-girls"_s);

        HearingFormData reflected = sampleRecord();
        LifestyleReflection &reflection = reflected.lifestyleReflection;
        reflection.started = true;
        reflection.setOpening(u"休日の朝、家族で庭を眺めながら朝ごはんを食べたい"_s);
        reflection.setAnswer(LifestyleReflection::kActivity, u"庭を眺めながら朝ごはん"_s);
        reflection.setAnswer(LifestyleReflection::kCompanions, u"家族と"_s);
        reflection.setAnswer(LifestyleReflection::kValues, u"ゆったりした時間"_s);
        // Comes after the opening and the answers, since the story is made from them.
        reflection.ensureStory();
        // The empty anchor keeps the page at its top, where the opened card is to be seen.
        shooter.shoot(u"basic-info-7-lifestyle-card-open"_s, reflected, {}, [](BasicInfoScreen *page) {
            if (auto *tile = page->findChild<ExpansionTile *>(u"lifestyleReflectionTile"_s))
                tile->setExpanded(true);
        });
    }
    return 0;
}
