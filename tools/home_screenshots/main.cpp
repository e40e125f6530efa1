// Renders the home screen and the pieces around it into PNG files for review:
// the home page without and with the machine's draft, the telephone resume
// dialog, the choice between several drafts, an error and its message, the
// post-save PDF prompt and the lifestyle reflection card. Runs offscreen on a
// preferences store in a temporary folder.

#include "models/draft_hearing.h"
#include "models/hearing_form_data.h"
#include "polanica_app.h"
#include "screens/home_screen.h"
#include "services/draft_save_pdf_prompt.h"
#include "services/lifestyle_draft_store.h"
#include "utils/json.h"
#include "widgets/app_dialog.h"
#include "widgets/expansion_tile.h"
#include "widgets/lifestyle_reflection_card.h"
#include "widgets/navigation_stack.h"
#include "widgets/page_scaffold.h"
#include "widgets/snack_bar.h"

#include "scratch_preferences.h"
#include "screenshot_support.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Screenshots::save;
using Screenshots::settle;

namespace {

// Skips dialogs that are closed but still children of the window, and returns null when none is
// visible.
AppDialog *openDialog(QWidget *window)
{
    const QList<AppDialog *> dialogs = window->findChildren<AppDialog *>();
    for (AppDialog *dialog : dialogs) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// A missing button is reported on stderr and the run goes on, so the other pictures are still
// made. Waiting afterwards lets the result of the click show in the next one.
void press(QWidget *parent, const QString &name)
{
    if (auto *button = parent->findChild<QPushButton *>(name))
        button->click();
    else
        QTextStream(stderr) << "no button " << name << '\n';
    settle();
}

// Picks the button of the visible dialog by its exact text. Without a dialog or a matching button
// it just lets pending events run.
void answer(QWidget *window, const QString &text)
{
    if (AppDialog *dialog = openDialog(window)) {
        const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
        for (QPushButton *button : buttons) {
            if (button->text() == text) {
                button->click();
                // The click may close the dialog, so the remaining buttons are not touched.
                break;
            }
        }
    }
    settle();
}

// Expects digits only: each is turned into a key by its value. Without a visible dialog that has
// the input field, nothing is typed.
void typeDigits(QWidget *window, const QString &digits)
{
    AppDialog *dialog = openDialog(window);
    auto *input = dialog ? dialog->findChild<QLineEdit *>(u"phoneLast4Input"_s) : nullptr;
    if (!input)
        return;
    // Typed as keys, so that the field hands them to its controller.
    for (const QChar digit : digits) {
        // The digit keys follow one another, so '5' becomes Key_0 + 5 = Key_5. The text argument
        // is what the line edit inserts.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + digit.digitValue(), Qt::NoModifier, QString(digit));
        QCoreApplication::sendEvent(input, &press);
    }
}

// Stored drafts as a JSON object keyed by telephone number. All three numbers end in 5678, so
// these four digits match more than one draft and lead to the choice dialog. One entry has no
// name, to show how such a draft is listed.
QByteArray drafts()
{
    struct Entry
    {
        const char16_t *phone;
        const char16_t *step;
        const char16_t *name;
        LocalDateTime updatedAt;
    };
    const Entry entries[] = {
        {u"09012345678", u"plan_overview", u"山田 太郎", LocalDateTime(QDate(2025, 2, 3), 9, 5)},
        {u"0312345678", u"confirmation", u"佐藤 花子", LocalDateTime(QDate(2025, 3, 14), 16, 40)},
        {u"08055555678", u"hearing_request", u"", LocalDateTime(QDate(2025, 1, 20), 11, 0)},
    };
    Json map = Json::object();
    for (const Entry &entry : entries) {
        const QString phone = QString::fromUtf16(entry.phone);
        const Json basicInfo = {{"customerName", JsonUtil::toStd(QString::fromUtf16(entry.name))},
                                {"phone", JsonUtil::toStd(phone)}};
        // The number serves as the key and also goes into the draft itself, so the two agree.
        map[JsonUtil::toStd(phone)] = DraftHearing(phone, QString::fromUtf16(entry.step), basicInfo,
                                                   Json::object(), entry.updatedAt)
                                          .toJson();
    }
    return QByteArray::fromStdString(JsonUtil::dump(map));
}

// Fills the answers first and then has the story made from them; main() relies on this order to
// get a story that no longer fits.
HearingFormData reflectionRecord()
{
    HearingFormData record;
    LifestyleReflection &r = record.lifestyleReflection;
    r.started = true;
    r.opening = u"休日の朝、家族みんなでゆっくり朝ごはんを食べる時間"_s;
    r.activity = u"朝ごはんを囲んでおしゃべり"_s;
    r.companions = u"家族"_s;
    r.values = u"明るい光と、急がない時間"_s;
    r.ensureStory();
    return record;
}

} // namespace

int main(int argc, char **argv)
{
    Screenshots::useOffscreenPlatform();
    QApplication application(argc, argv);

    const QDir out = Screenshots::outputDir(argc, argv);
    // Declared before both apps, so they share one store and it outlives them.
    Screenshots::ScratchPreferences preferences;

    {
        PolanicaApp app(QStringLiteral(POLANICA_ASSETS_DIR));
        app.resize(1280, 720);
        app.show();
        auto *home = qobject_cast<HomeScreen *>(app.navigationStack()->firstPage());
        save(&app, out, u"home-1-start.png"_s);

        // The machine's draft.
        HearingFormData record = reflectionRecord();
        LifestyleDraftStore::save(record, u"plan_overview"_s);
        // The home page is rebuilt from what is stored, so the write has to be finished first.
        LifestyleDraftStore::waitForPendingWrites();
        home->rebuild();
        save(&app, out, u"home-2-resume-card.png"_s);

        press(home, u"resumeByPhoneButton"_s);
        // No drafts by telephone number have been written by this run yet; the digits are there
        // just to show a filled field, and the dialog is then cancelled.
        typeDigits(&app, u"5678"_s);
        save(&app, out, u"home-3-phone-dialog.png"_s);
        answer(&app, u"キャンセル"_s);

        // Written only now, after the picture of the plain telephone dialog.
        preferences.store().write(u"hearing_drafts_by_phone_v1"_s, drafts());
        press(home, u"resumeByPhoneButton"_s);
        typeDigits(&app, u"5678"_s);
        // With three matches this leads to the choice dialog.
        answer(&app, u"再開"_s);
        save(&app, out, u"home-4-choice-dialog.png"_s);
        // Cancelling the choice brings up the error dialog of the next picture, and its OK leaves
        // the message for the one after.
        answer(&app, u"キャンセル"_s);
        save(&app, out, u"home-5-error-dialog.png"_s);
        answer(&app, u"OK"_s);
        save(&app, out, u"home-6-snack-bar.png"_s);
        // Otherwise the message could still be in the picture of the delete dialog.
        SnackBar::hideCurrent(home);
        settle();

        press(home, u"lifestyleDeleteButton"_s);
        save(&app, out, u"home-7-delete-draft-dialog.png"_s);
        // Keeps the draft; only the question is wanted in the picture.
        answer(&app, u"残す"_s);
    }
    // Lets events left over from the first app run before the second is built.
    settle();

    {
        PolanicaApp app(QStringLiteral(POLANICA_ASSETS_DIR));
        app.resize(1280, 720);
        app.show();
        HearingFormData record = reflectionRecord();
        record.phone = u"090-1234-5678"_s;
        // Answers changed after the story was fixed.
        HearingFormData stale = reflectionRecord();
        // reflectionRecord() has already made the story, so this later change leaves it behind the
        // answers; the collapsible card shows that state.
        stale.lifestyleReflection.values = u"明るい光と、急がない時間、それに庭の緑"_s;
        auto *page = new PageScaffold(u"計画概要"_s);
        app.navigationStack()->push(page);
        settle();
        DraftSavePdfPrompt::showAfterDraftSave(page, record, {});
        save(&app, out, u"draft-saved-prompt.png"_s);
        answer(&app, u"出力しない"_s);
        // Cleared before the cards page is pushed, so no message covers the cards.
        SnackBar::hideCurrent(page);

        // The reflection card in both forms, as the pages show it.
        auto *cards = new PageScaffold(u"仮確認"_s);
        LifestyleReflectionCard::Options open;
        open.editButton = true;
        open.step = u"confirmation"_s;
        auto *openCard = new LifestyleReflectionCard(record, open);
        LifestyleReflectionCard::Options collapsible;
        collapsible.editButton = true;
        collapsible.collapsible = true;
        auto *collapsibleCard = new LifestyleReflectionCard(stale, collapsible);
        cards->contentLayout()->addWidget(collapsibleCard);
        cards->contentLayout()->addWidget(openCard);
        app.navigationStack()->push(cards);
        settle();
        // The collapsible form opened, the open form with its answers closed.
        if (auto *tile = collapsibleCard->findChild<ExpansionTile *>(u"lifestyleReflectionTile"_s))
            tile->setExpanded(true);
        // One picture with both forms: the collapsible card with the changed answers above, the
        // open one below.
        save(&app, out, u"lifestyle-reflection-card.png"_s);
    }    return 0;
}
