/*
 * Drives LifestyleReflectionCard and LifestyleResumeCard inside a running app and checks what they
 * show, ask and open. The GuiFixture supplies the app with its NavigationStack, the shared record
 * and the store that holds the saved draft. The reflection card is tested on a bare page or on the
 * hearing page that InterviewRouter builds; the resume card is tested on the home screen, after a
 * draft has been put in the store. The resume card loads asynchronously, so the tests wait for its
 * reloaded signal before they look at its contents.
 */
#include "interview/lifestyle_intro_controller.h"
#include "models/hearing_form_data.h"
#include "polanica_app.h"
#include "screens/home_screen.h"
#include "screens/interview_router.h"
#include "screens/lifestyle_intro_screen.h"
#include "screens/lifestyle_resume_card.h"
#include "services/lifestyle_draft_store.h"
#include "support/gui_fixture.h"
#include "widgets/card.h"
#include "widgets/expansion_tile.h"
#include "widgets/expansion_tile_header.h"
#include "widgets/lifestyle_reflection_card.h"
#include "widgets/list_tile.h"
#include "widgets/navigation_stack.h"
#include "widgets/page_scaffold.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
using namespace GuiTest;

namespace {

// The key of the saved draft in the fixture's store. Tests plant bad data under it, refuse writes
// to it and check whether a delete has emptied it.
const QString kLifestyleKey = u"lifestyle_draft_v1:common:local"_s;
// The open form shows this with its full stop; the subtitle of the collapsible form has the same
// words without it, so the two can't share a constant.
const QString kPlaceholder = u"楽しみな暮らしは、あとから追加できます。"_s;
const QString kReloadText = u"端末の下書きを読み込めませんでした。再読み込み"_s;

// A record with a fixed story. ensureStory() comes last because an answer set after it makes the
// story stale, which openFormWithAnswers relies on when it fills `values` later.
HearingFormData recordWithAnswers()
{
    HearingFormData record;
    LifestyleReflection &reflection = record.lifestyleReflection;
    reflection.started = true;
    reflection.opening = u"週末の朝、家族でパンを焼く時間"_s;
    reflection.activity = u"パン作り"_s;
    reflection.companions = u"家族"_s;
    reflection.ensureStory();
    return record;
}

// Saves a started reflection as the draft and blocks until it is written. Without the wait, a card
// could load before the draft reaches the store and find nothing.
void storeDraft(const QString &stage, const QString &opening = u"庭で読書"_s)
{
    HearingFormData record;
    record.lifestyleReflection.started = true;
    record.lifestyleReflection.opening = opening;
    LifestyleDraftStore::save(record, stage);
    LifestyleDraftStore::waitForPendingWrites();
}

LifestyleReflectionCard::Options cardOptions(bool editButton, bool collapsible)
{
    LifestyleReflectionCard::Options options;
    options.editButton = editButton;
    options.collapsible = collapsible;
    return options;
}

// Gives an empty string for a missing label as well as for an empty one. Comparing with real text
// therefore also proves that the label exists, but its absence has to be checked with findChild.
QString labelText(const QWidget *parent, const QString &name)
{
    const auto *label = parent->findChild<QLabel *>(name);
    return label ? plainText(label) : QString();
}

} // namespace

class TestLifestyleCards final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // LifestyleReflectionCard
    void openFormWithoutAnswers();
    void openFormWithAnswers();
    void collapsibleForm_data();
    void collapsibleForm();
    void editReopensTheLifestylePageAndRebuildsOnReturn();

    // LifestyleResumeCard
    void failedLoadOffersAReload();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void refusedDeleteShowsTheReloadButton();
    void resumeOpensThePageOfTheStage_data();
    void resumeOpensThePageOfTheStage();

private:
    // Asks the fixture on each call, because init() replaces the app and its stack for every test.
    NavigationStack *stack() const { return m_fixture->app().navigationStack(); }
    // A pushed page that shows `card`.
    PageScaffold *showOnPage(QWidget *card);
    // Rebuilds the home screen and returns its resume card once that has loaded, or null if no
    // load is reported in time.
    LifestyleResumeCard *freshResumeCard();

    // Lives for one test function or one data row. Pointers to pages and cards must not be kept
    // beyond that.
    std::unique_ptr<GuiFixture> m_fixture;
};

void TestLifestyleCards::initTestCase()
{
    // Points QStandardPaths at test locations, so that a run leaves the user's own files alone. It
    // has to happen before the first fixture is made.
    QStandardPaths::setTestModeEnabled(true);
}

void TestLifestyleCards::init()
{
    m_fixture = std::make_unique<GuiFixture>();
}

void TestLifestyleCards::cleanup()
{
    // Runs after a failed check too. Without the reset, the next init() would build its new
    // fixture while the old one was still alive, since make_unique finishes before the assignment
    // drops the old object.
    m_fixture.reset();
}

// The layout makes the card a child of the page, so callers create it with new and never delete
// it.
PageScaffold *TestLifestyleCards::showOnPage(QWidget *card)
{
    auto *page = new PageScaffold(u"テスト"_s);
    page->contentLayout()->addWidget(card);
    stack()->push(page);
    return page;
}

LifestyleResumeCard *TestLifestyleCards::freshResumeCard()
{
    auto *home = qobject_cast<HomeScreen *>(stack()->firstPage());
    // The draft is usually stored after the home screen was first built, so the screen must be
    // built again to see it. The card is fetched only afterwards, to get the one that belongs to
    // the new contents.
    home->rebuild();
    LifestyleResumeCard *card = home->resumeCard();
    // The spy can still catch the signal here, because the load finishes in the event loop, which
    // runs inside wait(). The wait gives up after five seconds.
    QSignalSpy loaded(card, &LifestyleResumeCard::reloaded);
    if (!loaded.wait())
        return nullptr;
    return card;
}

void TestLifestyleCards::openFormWithoutAnswers()
{
    HearingFormData record;
    auto *card = new LifestyleReflectionCard(record, cardOptions(true, false));
    showOnPage(card);

    QCOMPARE(labelText(card, u"lifestyleReflectionHeading"_s), u"新しい家での一日"_s);
    QCOMPARE(labelText(card, u"lifestyleReflectionStory"_s), kPlaceholder);
    QCOMPARE(labelText(card, u"lifestyleReflectionNote"_s), u"今、思い描いている暮らしです。あとから変えて大丈夫です。"_s);
    // An untouched record has no notice. It takes a recorded storySource: collapsibleForm sets one
    // on an equally empty record and does get the notice.
    QVERIFY(!card->findChild<QLabel *>(u"lifestyleReflectionStale"_s));
    QVERIFY(!card->findChild<ExpansionTile *>(u"lifestyleReflectionAnswers"_s));
    // With nothing answered the button offers to add; with answers it offers to review, as the
    // rows of collapsibleForm_data show.
    QCOMPARE(card->findChild<QPushButton *>(u"lifestyleReflectionEditButton"_s)->text(),
             u"楽しみな暮らし・趣味を追加する"_s);
    QCOMPARE(card->findChild<Card *>()->color(), QColor(0xF3, 0xF5, 0xEF));
}

void TestLifestyleCards::openFormWithAnswers()
{
    HearingFormData record = recordWithAnswers();
    // Answers changed after the story was fixed.
    record.lifestyleReflection.values = u"ゆっくりした時間"_s;
    auto *card = new LifestyleReflectionCard(record, cardOptions(false, false));
    showOnPage(card);

    // The expected text is read from the record, so this checks that the card still shows story()
    // in full beside the notice that it is out of date.
    QCOMPARE(labelText(card, u"lifestyleReflectionStory"_s), record.lifestyleReflection.story());
    QCOMPARE(labelText(card, u"lifestyleReflectionStale"_s),
             u"回答が更新されています。振り返りの文章を見直してください。"_s);
    QVERIFY(!card->findChild<QPushButton *>(u"lifestyleReflectionEditButton"_s));

    auto *answers = card->findChild<ExpansionTile *>(u"lifestyleReflectionAnswers"_s);
    QVERIFY(answers);
    QCOMPARE(answers->title(), u"回答・ご家族の好きなことを見る"_s);
    // The tile is closed, yet its rows are found below: they are in the body before anyone opens
    // it.
    QVERIFY(!answers->isExpanded());
    // Every row but the story and its notice, which the card shows already.
    const Rows rows = record.lifestyleReflection.rows();
    const QList<ListTile *> tiles = answers->body()->findChildren<ListTile *>();
    // Rows 0 and 1 are the story and its notice, so tile i shows row i + 2: tile 0 shows row 2,
    // and with seven rows tile 4 shows row 6. Checking the size first keeps rows.at(i + 2) in
    // range.
    QCOMPARE(tiles.size(), rows.size() - 2);
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        QCOMPARE(tiles.at(i)->title(), rows.at(i + 2).label);
        QCOMPARE(tiles.at(i)->subtitle(), rows.at(i + 2).value);
    }
}

void TestLifestyleCards::collapsibleForm_data()
{
    QTest::addColumn<bool>("withAnswers");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("editLabel");
    QTest::newRow("with answers") << true << u"最初に書いた想いを、家づくりの手がかりに"_s
                                  << u"暮らしの回答・文章を見直す"_s;
    QTest::newRow("without") << false << u"楽しみな暮らしは、あとから追加できます"_s
                             << u"楽しみな暮らし・趣味を追加する"_s;
}

void TestLifestyleCards::collapsibleForm()
{
    QFETCH(bool, withAnswers);
    QFETCH(QString, subtitle);
    QFETCH(QString, editLabel);
    HearingFormData record = withAnswers ? recordWithAnswers() : HearingFormData();
    // A signature that matches no answers, so both data rows get the notice, even the one whose
    // record is empty.
    record.lifestyleReflection.storySource = u"an older signature"_s;
    auto *card = new LifestyleReflectionCard(record, cardOptions(true, true));
    showOnPage(card);

    auto *tile = card->findChild<ExpansionTile *>(u"lifestyleReflectionTile"_s);
    QVERIFY(tile);
    QCOMPARE(tile->title(), u"暮らしの振り返り"_s);
    QCOMPARE(tile->subtitle(), subtitle);
    QVERIFY(!tile->isExpanded());
    // The heading and the answers tile belong to the open form. They are absent here with and
    // without answers.
    QVERIFY(!card->findChild<QLabel *>(u"lifestyleReflectionHeading"_s));
    QVERIFY(!card->findChild<ExpansionTile *>(u"lifestyleReflectionAnswers"_s));
    // The notice and the button stand inside the tile.
    QVERIFY(tile->body()->findChild<QLabel *>(u"lifestyleReflectionStale"_s));
    auto *edit = tile->body()->findChild<QPushButton *>(u"lifestyleReflectionEditButton"_s);
    QCOMPARE(edit->text(), editLabel);
    // The button exists while the tile is closed but can't be seen, so finding it is not enough:
    // the click on the header has to reveal it.
    QVERIFY(!edit->isVisible());
    QTest::mouseClick(tile->header(), Qt::LeftButton);
    QVERIFY(edit->isVisible());
}

void TestLifestyleCards::editReopensTheLifestylePageAndRebuildsOnReturn()
{
    // The card only asks: its edit button is a request.
    HearingFormData alone = recordWithAnswers();
    auto *card = new LifestyleReflectionCard(alone, cardOptions(true, false));
    showOnPage(card);
    QSignalSpy requested(card, &LifestyleReflectionCard::revisionRequested);
    QTest::mouseClick(card->findChild<QPushButton *>(u"lifestyleReflectionEditButton"_s), Qt::LeftButton);
    QCOMPARE(requested.count(), 1);
    // Still the home screen and the test page: the click sent the signal and opened nothing by
    // itself.
    QCOMPARE(stack()->depth(), 2);
    stack()->closeTop();
    // Closing takes a moment. The stack must be back to the home screen alone, or the depth of 3
    // checked further down would not mean home, hearing page and lifestyle page.
    QTRY_COMPARE(stack()->depth(), 1);

    // The page it sits on copies its controls, opens the lifestyle page under
    // its own step, and has the card show what that page changed.
    HearingFormData &record = m_fixture->record();
    // Assigned through a reference, so the fixture's own record changes. The pages work on that
    // same object, and the checks below read their edits from it.
    record = recordWithAnswers();
    QWidget *wishes = InterviewRouter::hearingRequest(record);
    QVERIFY(wishes);
    stack()->push(wishes);
    flushEvents();
    typeInto(wishes, u"wish-kitchen-note"_s, u"家電収納"_s);
    auto *tile = wishes->findChild<ExpansionTile *>(u"lifestyleReflectionTile"_s);
    QVERIFY(tile);
    // A button in a closed tile is hidden and can't be clicked, so the tile is opened and the
    // button awaited first.
    tile->setExpanded(true);
    auto *pageCard = wishes->findChild<LifestyleReflectionCard *>();
    QVERIFY(pageCard);
    auto *edit = pageCard->findChild<QPushButton *>(u"lifestyleReflectionEditButton"_s);
    QTRY_VERIFY(edit->isVisible());
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(record.wishKitchen, u"補足: 家電収納"_s); // copied before the page opened
    QCOMPARE(stack()->depth(), 3);
    auto *lifestyle = qobject_cast<LifestyleIntroScreen *>(stack()->topPage());
    QVERIFY(lifestyle);
    QVERIFY(lifestyle->controller()->isReturnMode());
    // The page notes which step it was opened from. A draft resumed from the home screen has
    // \"basic_info\" here instead.
    QCOMPARE(lifestyle->controller()->callerStage(), u"hearing_request"_s);

    // What the lifestyle page changed shows once it has closed.
    record.lifestyleReflection.editStory(u"縁側で夕涼みをする毎日。"_s);
    // editStory() leaves generatedStory as it was, and the card still shows that text. This proves
    // that the change awaited below comes from closing the page, not from the edit.
    QCOMPARE(labelText(pageCard, u"lifestyleReflectionStory"_s), record.lifestyleReflection.generatedStory);
    stack()->close(lifestyle, true);
    QVERIFY(QTest::qWaitFor([&] { return labelText(pageCard, u"lifestyleReflectionStory"_s) == u"縁側で夕涼みをする毎日。"_s; }));
    // Looked up again, because the card may have replaced its contents and the earlier pointer
    // with them. The tile the user had opened must still be open afterwards.
    QVERIFY(pageCard->findChild<ExpansionTile *>(u"lifestyleReflectionTile"_s)->isExpanded());
}

void TestLifestyleCards::failedLoadOffersAReload()
{
    // Well-formed JSON whose savedAt is not a time, so there is a stored value but no usable
    // draft.
    m_fixture->store().setValue(kLifestyleKey, "{\"profileId\":\"common\",\"savedAt\":\"yesterday\"}");
    LifestyleResumeCard *card = freshResumeCard();
    QVERIFY(card);
    QVERIFY(card->loadFailed());
    // A failed load keeps the card on screen with a way to retry, whereas a missing draft hides
    // it, as deleteAsksFirst checks.
    QVERIFY(card->isVisible());
    auto *reload = card->findChild<QPushButton *>(u"lifestyleResumeReloadButton"_s);
    QCOMPARE(reload->text(), kReloadText);
    QVERIFY(!card->findChild<QPushButton *>(u"lifestyleResumeButton"_s));

    // Replaces the bad value under the same key. The card notices only when the reload button is
    // clicked.
    storeDraft(u"lifestyle"_s);
    QSignalSpy loaded(card, &LifestyleResumeCard::reloaded);
    QTest::mouseClick(reload, Qt::LeftButton);
    QVERIFY(loaded.wait());
    QVERIFY(!card->loadFailed());
    QVERIFY(card->findChild<QPushButton *>(u"lifestyleResumeButton"_s));
    QVERIFY(!card->findChild<QPushButton *>(u"lifestyleResumeReloadButton"_s));
    QCOMPARE(labelText(card, u"lifestyleResumeTitle"_s), u"この端末に、途中の回答があります"_s);
    QCOMPARE(card->findChild<Card *>()->color(), QColor(0xF3, 0xF5, 0xEF));
}

void TestLifestyleCards::deleteAsksFirst_data()
{
    QTest::addColumn<QString>("answerText");
    QTest::addColumn<bool>("removed");
    QTest::newRow("keep") << u"残す"_s << false;
    // An empty answer stands for a click outside the dialog, which must count as keeping the
    // draft.
    QTest::newRow("tap outside") << QString() << false;
    QTest::newRow("delete") << u"削除する"_s << true;
}

void TestLifestyleCards::deleteAsksFirst()
{
    QFETCH(QString, answerText);
    QFETCH(bool, removed);
    storeDraft(u"plan_overview"_s);
    LifestyleResumeCard *card = freshResumeCard();
    QVERIFY(card && card->draft());

    QTest::mouseClick(card->findChild<QPushButton *>(u"lifestyleDeleteButton"_s), Qt::LeftButton);
    AppDialog *dialog = waitForDialog(&m_fixture->app(), u"この端末の下書きを削除しますか？"_s);
    QVERIFY(dialog);
    QCOMPARE(dialogMessage(dialog), u"この下書きの回答を削除します。保存済みの回答は残ります。"_s);
    QCOMPARE(dialogButtonTexts(dialog), (QStringList{u"残す"_s, u"削除する"_s}));

    // Created after the first load has been reported, so it records only a load that the answer
    // causes.
    QSignalSpy loaded(card, &LifestyleResumeCard::reloaded);
    if (answerText.isEmpty())
        clickOutside(dialog);
    else
        QVERIFY(answer(dialog, answerText));
    QVERIFY(QTest::qWaitFor([dialog] { return !dialog->isVisible(); }));
    if (removed) {
        // A delete ends in another load. That finds no draft, and so the card hides itself.
        QVERIFY(loaded.wait());
        QVERIFY(!card->draft());
        QVERIFY(!card->isVisible());
        QVERIFY(!m_fixture->store().value(kLifestyleKey));
    } else {
        // Nothing can be waited for when nothing should happen. Running the pending events gives a
        // wrong delete the chance to show up before the checks.
        flushEvents();
        QVERIFY(loaded.isEmpty());
        QVERIFY(card->isVisible());
        QVERIFY(m_fixture->store().value(kLifestyleKey));
    }
}

void TestLifestyleCards::refusedDeleteShowsTheReloadButton()
{
    storeDraft(u"lifestyle"_s);
    LifestyleResumeCard *card = freshResumeCard();
    QVERIFY(card && card->draft());
    // Must follow storeDraft(), whose own write would otherwise be refused.
    m_fixture->store().refuseWritesOf(kLifestyleKey);

    QTest::mouseClick(card->findChild<QPushButton *>(u"lifestyleDeleteButton"_s), Qt::LeftButton);
    AppDialog *dialog = waitForDialog(&m_fixture->app(), u"この端末の下書きを削除しますか？"_s);
    QVERIFY(dialog);
    QVERIFY(answer(dialog, u"削除する"_s));
    QVERIFY(QTest::qWaitFor([card] { return card->loadFailed(); }));
    auto *reload = card->findChild<QPushButton *>(u"lifestyleResumeReloadButton"_s);
    QVERIFY(reload);
    QVERIFY(QTest::qWaitFor([reload] { return reload->isVisible(); }));
    QVERIFY(!card->findChild<QPushButton *>(u"lifestyleResumeButton"_s));
    QVERIFY(m_fixture->store().value(kLifestyleKey));

    // The draft is still there, and a reload shows it again.
    QSignalSpy loaded(card, &LifestyleResumeCard::reloaded);
    // Writes are still refused at this point; the reload succeeds because it only reads.
    QTest::mouseClick(reload, Qt::LeftButton);
    QVERIFY(loaded.wait());
    QVERIFY(!card->loadFailed());
    QVERIFY(card->findChild<QPushButton *>(u"lifestyleResumeButton"_s));
}

void TestLifestyleCards::resumeOpensThePageOfTheStage_data()
{
    QTest::addColumn<QString>("stage");
    // The made-up name checks the fallback: a draft with a stage the router doesn't know opens the
    // lifestyle page.
    for (const QString &stage : {u"lifestyle"_s, u"an unknown stage"_s, u"basic_info"_s, u"plan_overview"_s,
                                 u"land_condition"_s, u"land_search"_s, u"hearing_request"_s, u"confirmation"_s})
        QTest::newRow(qPrintable(stage)) << stage;
}

void TestLifestyleCards::resumeOpensThePageOfTheStage()
{
    QFETCH(QString, stage);
    storeDraft(stage, u"縁側で昼寝"_s);
    LifestyleResumeCard *card = freshResumeCard();
    QVERIFY(card && card->draft());
    QCOMPARE(card->draft()->stage(), stage);

    // Pages that do not exist yet lead nowhere.
    HearingFormData probeRecord;
    // Asks the router directly which page the stage leads to, with a separate record so that the
    // fixture's stays untouched. The probe never goes on the stack, so it is owned here. A null
    // probe means the stage has no page.
    std::unique_ptr<QWidget> probe(InterviewRouter::forDraftStage(probeRecord, stage));
    const bool lifestylePage = stage == u"lifestyle" || stage == u"an unknown stage";
    // Also holds for a null probe: the cast gives null, and the stage is then expected not to be a
    // lifestyle one.
    QCOMPARE(qobject_cast<LifestyleIntroScreen *>(probe.get()) != nullptr, lifestylePage);

    QSignalSpy loaded(card, &LifestyleResumeCard::reloaded);
    QTest::mouseClick(card->findChild<QPushButton *>(u"lifestyleResumeButton"_s), Qt::LeftButton);
    // Without a page the click must do nothing: the stack keeps its depth and the card does not
    // load again.
    if (!probe) {
        flushEvents();
        QCOMPARE(stack()->depth(), 1);
        QVERIFY(loaded.isEmpty());
        return;
    }
    QCOMPARE(stack()->depth(), 2);
    QWidget *page = stack()->topPage();
    // Compares the class names as text, so the opened page must be of the very class the router
    // gave for the probe.
    QCOMPARE(page->metaObject()->className(), probe->metaObject()->className());
    if (auto *lifestyle = qobject_cast<LifestyleIntroScreen *>(page)) {
        QVERIFY(!lifestyle->controller()->isReturnMode());
        QCOMPARE(lifestyle->controller()->callerStage(), u"basic_info"_s);
    }
    // The card loads again once the page has closed.
    flushEvents();
    QVERIFY(loaded.isEmpty());
    stack()->closeTop();
    QVERIFY(loaded.wait());
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestLifestyleCards)
#include "tst_lifestyle_cards.moc"
