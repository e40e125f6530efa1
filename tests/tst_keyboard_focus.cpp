#include "models/draft_hearing.h"
#include "models/saved_hearing.h"
#include "screens/home_screen.h"
#include "screens/interview_router.h"
#include "services/draft_hearing_storage.h"
#include "services/hearing_storage.h"
#include "support/gui_fixture.h"
#include "support/test_data.h"
#include "utils/json.h"
#include "widgets/saved_answers_table.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// What a test opens: a page, or a dialog over one.
enum class Scene {
    Home,
    LifestyleOpening,
    LifestyleCompanions,
    LifestyleFamily,
    LifestyleFamilyBackFromEntry,
    LifestyleStory,
    BasicInfo,
    PlanOverview,
    LandCondition,
    LandSearch,
    Wishes,
    WishesSecondPage,
    Confirmation,
    SavedList,
    SavedDetail,
    SavedDetailWithoutControlInSight,
    PhoneDialog,
    DraftChoiceDialog,
    AttachmentsDialog,
    SavedPdfDialog,
};

QByteArray fileText(const QString &name)
{
    QFile file(QDir(QString::fromUtf8(POLANICA_TEST_DATA_DIR)).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test data");
    return file.readAll();
}

// Where `widget` stands in the page as laid out, whatever is scrolled: its
// place in the window with every scroll of the areas around it undone.
QRect placeOnPage(const QWidget *widget)
{
    QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    for (const QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(w))
            at += QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
    }
    return {at, widget->size()};
}

// `b` stands after `a` on screen: inside it (a table's row buttons), in the
// same row (overlapping by half the lower of the two) further along, or in a
// row below.
bool standsAfter(const QRect &a, const QRect &b)
{
    if (a.contains(b))
        return true;
    const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
    if (overlap * 2 >= std::min(a.height(), b.height()))
        return b.left() >= a.right() - 1;
    return b.top() > a.top();
}

bool isNamedControl(QWidget *widget, QString *why)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    const QString what = u"%1 (%2)"_s.arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
    if (!iface) {
        *why = what + u" has no accessible interface"_s;
        return false;
    }
    switch (iface->role()) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::Table:
        break;
    default:
        *why = what + u" has the role %1"_s.arg(int(iface->role()));
        return false;
    }
    if (iface->text(QAccessible::Name).trimmed().isEmpty()) {
        *why = what + u" has no name"_s;
        return false;
    }
    return true;
}

// Every control Tab should reach under `scope`, in no order.
QSet<QWidget *> controlsUnder(QWidget *scope)
{
    QSet<QWidget *> found;
    const QList<QWidget *> all = scope->findChildren<QWidget *>();
    for (QWidget *widget : all) {
        if (widget->isVisible() && widget->isEnabled() && !widget->focusProxy() && !widget->isWindow()
            && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            found.insert(widget);
    }
    return found;
}

bool shownWhole(const QWidget *widget)
{
    for (const QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(w)) {
            const QRect shown(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
            if (!area->viewport()->rect().contains(shown))
                return false;
        }
    }
    return true;
}

} // namespace

Q_DECLARE_METATYPE(Scene)

// Where the keyboard focus lands when a page or a dialog opens, and the way
// Tab goes from there: the order on screen, through named controls only.
class TestKeyboardFocus final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void opensOnItsFirstControl_data();
    void opensOnItsFirstControl();
    void tabFollowsTheScreen_data();
    void tabFollowsTheScreen();
    void readPageScrollsWithHomeAndEnd();

private:
    static void addScenes();
    // Opens `scene`; the dialog, or the page when the scene has no dialog.
    QWidget *open(Scene scene);
    QWidget *push(QWidget *page);
    HearingFormData &lifestyleRecord(int step);
    QPushButton *savedPdfButton() const;

    std::unique_ptr<GuiFixture> m_fixture;
};

void TestKeyboardFocus::init()
{
    m_fixture = std::make_unique<GuiFixture>();
    m_fixture->app().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_fixture->app()));
}

void TestKeyboardFocus::cleanup()
{
    m_fixture.reset();
}

QWidget *TestKeyboardFocus::push(QWidget *page)
{
    m_fixture->stack()->push(page);
    [page] { QTRY_VERIFY(page->isVisible()); }();
    GuiTest::flushEvents();
    return page;
}

HearingFormData &TestKeyboardFocus::lifestyleRecord(int step)
{
    HearingFormData &record = m_fixture->record();
    LifestyleReflection &r = record.lifestyleReflection;
    r.started = true;
    r.opening = u"庭でのんびりしたい"_s;
    r.step = step;
    r.hobbies = {LifestyleHobby(u"h1"_s, u"ご本人"_s, QString(), u"釣り"_s, QString(), false),
                 LifestyleHobby(u"h2"_s, u"お子さん"_s, u"太郎"_s, QString(), QString(), true)};
    return record;
}

QWidget *TestKeyboardFocus::open(Scene scene)
{
    const auto full = [this] { return &m_fixture->record(TestData::sample(u"saved_hearing_full.json"_s)); };
    QWidget *home = m_fixture->stack()->firstPage();
    switch (scene) {
    case Scene::Home:
        return home;
    case Scene::LifestyleOpening:
        return push(InterviewRouter::lifestyleIntro(lifestyleRecord(0), LifestyleMode::Interview, u"basic_info"_s));
    case Scene::LifestyleCompanions:
        return push(InterviewRouter::lifestyleIntro(lifestyleRecord(2), LifestyleMode::Interview, u"basic_info"_s));
    case Scene::LifestyleFamily:
        return push(InterviewRouter::lifestyleIntro(lifestyleRecord(4), LifestyleMode::Interview, u"basic_info"_s));
    case Scene::LifestyleFamilyBackFromEntry: {
        HearingFormData &record = lifestyleRecord(4);
        record.lifestyleReflection.editingHobbyId = u"h2"_s;
        record.lifestyleReflection.hobbyStep = 2;
        QWidget *page = push(InterviewRouter::lifestyleIntro(record, LifestyleMode::Interview, u"basic_info"_s));
        GuiTest::click(page, u"lifestyle-next"_s);
        [page] { QTRY_VERIFY(page->findChild<QWidget *>(u"hobby-edit-h2"_s)); }();
        return page;
    }
    case Scene::LifestyleStory:
        return push(InterviewRouter::lifestyleIntro(lifestyleRecord(5), LifestyleMode::Interview, u"basic_info"_s));
    case Scene::BasicInfo:
        return push(InterviewRouter::basicInfo(*full()));
    case Scene::PlanOverview:
        return push(InterviewRouter::planOverview(*full(), PlanOverviewFrom::BasicInfo));
    case Scene::LandCondition:
        return push(InterviewRouter::landCondition(*full()));
    case Scene::LandSearch:
        return push(InterviewRouter::landSearchPreference(*full(), LandSearchNext::HearingRequest));
    case Scene::Wishes:
        return push(InterviewRouter::hearingRequest(*full()));
    case Scene::WishesSecondPage:
        return push(InterviewRouter::hearingRequestStep2(*full()));
    case Scene::Confirmation:
        return push(InterviewRouter::confirmation(*full()));
    case Scene::SavedList:
    case Scene::AttachmentsDialog: {
        m_fixture->store().setValue(HearingStorage::kStorageKey.toString(),
                                    "[" + fileText(u"saved_hearing_full.json"_s) + "]");
        QWidget *page = push(InterviewRouter::savedHearingsList());
        [page] { QTRY_VERIFY(page->findChild<QWidget *>(u"rowAttachments"_s)); }();
        if (scene == Scene::SavedList)
            return page;
        GuiTest::click(page, u"rowAttachments"_s);
        return GuiTest::waitForDialog(&m_fixture->app(), u"添付資料（2件）"_s);
    }
    case Scene::SavedDetail:
    case Scene::SavedDetailWithoutControlInSight: {
        const QString file = scene == Scene::SavedDetail ? u"saved_hearing_full.json"_s : u"saved_hearing_no_site.json"_s;
        return push(InterviewRouter::savedHearingDetail(SavedHearing::fromJson(Json::parse(fileText(file).toStdString()))));
    }
    case Scene::PhoneDialog:
        GuiTest::click(home, u"resumeByPhoneButton"_s);
        return GuiTest::waitForDialog(&m_fixture->app(), u"続きから入力"_s);
    case Scene::DraftChoiceDialog: {
        Json drafts = Json::object();
        for (const auto &[phone, name] : {std::pair{u"09011115678"_s, "山田 太郎"}, std::pair{u"08022225678"_s, "佐藤 花子"}}) {
            const DraftHearing draft(phone, u"plan_overview"_s, Json{{"customerName", name}}, Json::object(),
                                     LocalDateTime(QDate(2025, 2, 3), 9, 5));
            drafts[JsonUtil::toStd(phone)] = draft.toJson();
        }
        m_fixture->store().setValue(DraftHearingStorage::kStorageKey.toString(),
                                    QByteArray::fromStdString(JsonUtil::dump(drafts)));
        GuiTest::click(home, u"resumeByPhoneButton"_s);
        AppDialog *phone = GuiTest::waitForDialog(&m_fixture->app(), u"続きから入力"_s);
        if (!phone)
            return nullptr;
        GuiTest::typeInto(phone, u"phoneLast4Field"_s, u"5678"_s);
        GuiTest::answer(phone, u"再開"_s);
        return GuiTest::waitForDialog(&m_fixture->app(), u"候補を選択"_s);
    }
    case Scene::SavedPdfDialog: {
        QWidget *page = push(InterviewRouter::confirmation(*full()));
        GuiTest::click(page, u"confirm-next"_s);
        return GuiTest::waitForDialog(&m_fixture->app(), u"保存しました"_s);
    }
    }
    return nullptr;
}

QPushButton *TestKeyboardFocus::savedPdfButton() const
{
    AppDialog *dialog = GuiTest::openDialog(&m_fixture->app());
    return dialog ? GuiTest::dialogButton(dialog, u"PDFを保存する"_s) : nullptr;
}

void TestKeyboardFocus::addScenes()
{
    QTest::addColumn<Scene>("scene");
    // The first control, by object name: a field or dropdown by its own
    // name, a dialog's action by "action:" and its caption.
    QTest::addColumn<QString>("first");
    QTest::newRow("home") << Scene::Home << u"startInterviewButton"_s;
    QTest::newRow("lifestyle opening") << Scene::LifestyleOpening << u"lifestyle-opening"_s;
    QTest::newRow("lifestyle companions") << Scene::LifestyleCompanions << u"lifestyle-companions-0"_s;
    QTest::newRow("lifestyle family") << Scene::LifestyleFamily << u"hobby-edit-h1"_s;
    QTest::newRow("lifestyle family, an entry closed") << Scene::LifestyleFamilyBackFromEntry << u"hobby-edit-h2"_s;
    QTest::newRow("lifestyle story") << Scene::LifestyleStory << u"lifestyle-edit-story"_s;
    QTest::newRow("basic information") << Scene::BasicInfo << u"basic-name"_s;
    QTest::newRow("plan overview") << Scene::PlanOverview << u"plan-type"_s;
    QTest::newRow("land condition") << Scene::LandCondition << u"land-location"_s;
    QTest::newRow("land search") << Scene::LandSearch << u"search-area"_s;
    QTest::newRow("wishes") << Scene::Wishes << u"wish-buildingOverall-option-0"_s;
    QTest::newRow("wishes, second page") << Scene::WishesSecondPage << u"wish-parkingExterior-option-0"_s;
    QTest::newRow("confirmation") << Scene::Confirmation << u"expansionTileHeader"_s;
    QTest::newRow("saved answers") << Scene::SavedList << u"savedSearch"_s;
    QTest::newRow("saved answer") << Scene::SavedDetail << u"expansionTileHeader"_s;
    // Read, not filled in, and no control in sight: the column holds the
    // focus, and the keys scroll it.
    QTest::newRow("saved answer, no control in sight")
            << Scene::SavedDetailWithoutControlInSight << u"pageScrollArea"_s;
    QTest::newRow("phone dialog") << Scene::PhoneDialog << u"phoneLast4Field"_s;
    QTest::newRow("draft choice dialog") << Scene::DraftChoiceDialog << u"draftChoice_0"_s;
    QTest::newRow("attachments dialog") << Scene::AttachmentsDialog << u"attachmentOpen"_s;
    QTest::newRow("saved, PDF question") << Scene::SavedPdfDialog << u"action:PDFを保存する"_s;
}

void TestKeyboardFocus::opensOnItsFirstControl_data()
{
    addScenes();
}

// After every way onto a page or into a dialog, the focus is on the control
// a user starts with, shown whole.
void TestKeyboardFocus::opensOnItsFirstControl()
{
    QFETCH(Scene, scene);
    QFETCH(QString, first);
    QWidget *opened = open(scene);
    QVERIFY(opened);
    QWidget *expected = nullptr;
    if (first.startsWith(u"action:"))
        expected = savedPdfButton();
    else
        expected = GuiTest::control(opened, first);
    QVERIFY2(expected, qPrintable(first));
    QTRY_COMPARE(QApplication::focusWidget(), expected);
    QVERIFY(shownWhole(expected));
    // Still there once everything queued by the opening has run.
    GuiTest::flushEvents();
    QCOMPARE(QApplication::focusWidget(), expected);
}

void TestKeyboardFocus::tabFollowsTheScreen_data()
{
    addScenes();
}

// Tab from the first control goes round every control of the page (or the
// dialog) once, each a named control, in the order they stand on screen;
// on a page with an app bar the round starts at its back arrow.
void TestKeyboardFocus::tabFollowsTheScreen()
{
    QFETCH(Scene, scene);
    QWidget *opened = open(scene);
    QVERIFY(opened);
    GuiTest::flushEvents();
    QWidget *start = QApplication::focusWidget();
    QVERIFY(start);

    QList<QWidget *> round;
    QWidget *focus = start;
    for (int i = 0; i < 400; ++i) {
        QTest::keyClick(focus, Qt::Key_Tab);
        focus = QApplication::focusWidget();
        QVERIFY(focus);
        if (round.contains(focus))
            break;
        round.append(focus);
    }
    QVERIFY(round.size() > 1);
    GuiTest::flushEvents();
    for (QWidget *stop : std::as_const(round)) {
        QString why;
        QVERIFY2(isNamedControl(stop, &why), qPrintable(why));
    }
    QWidget *scope = qobject_cast<AppDialog *>(opened) ? opened : opened->window();
    const QSet<QWidget *> controls = controlsUnder(scope);
    for (QWidget *control : controls)
        QVERIFY2(round.contains(control), qPrintable(control->objectName() + u" is never reached"_s));

    // The round as the screen reads: from the back arrow, or else from the
    // control nearest the top.
    qsizetype begin = 0;
    for (qsizetype i = 0; i < round.size(); ++i) {
        const QRect at = placeOnPage(round.at(i));
        const QRect best = placeOnPage(round.at(begin));
        if (at.top() < best.top() || (at.top() == best.top() && at.left() < best.left()))
            begin = i;
    }
    if (auto *back = opened->findChild<QWidget *>(u"appBarBack"_s); back && back->isVisible())
        QCOMPARE(round.at(begin), back);
    for (qsizetype i = 1; i < round.size(); ++i) {
        QWidget *before = round.at((begin + i - 1) % round.size());
        QWidget *after = round.at((begin + i) % round.size());
        const QRect a = placeOnPage(before);
        const QRect b = placeOnPage(after);
        QVERIFY2(standsAfter(a, b), qPrintable(u"%1 at %2,%3 %4x%5, then %6 at %7,%8 %9x%10"_s.arg(before->objectName())
                                                   .arg(a.x()).arg(a.y()).arg(a.width()).arg(a.height())
                                                   .arg(after->objectName())
                                                   .arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height())));
    }
    // Shift+Tab goes the same way back (the round ended back on its first).
    QCOMPARE(QApplication::focusWidget(), round.constFirst());
    QTest::keyClick(round.constFirst(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), round.constLast());
}

// A page that is read scrolls to its ends with Home and End, from its
// column and from a button on it.
void TestKeyboardFocus::readPageScrollsWithHomeAndEnd()
{
    m_fixture->app().resize(1024, 600);
    QWidget *page = open(Scene::SavedDetailWithoutControlInSight);
    auto *area = page->findChild<QAbstractScrollArea *>(u"pageScrollArea"_s);
    QTRY_COMPARE(QApplication::focusWidget(), area);
    QScrollBar *bar = area->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QTest::keyClick(area, Qt::Key_End);
    QCOMPARE(bar->value(), bar->maximum());
    QTest::keyClick(area, Qt::Key_Home);
    QCOMPARE(bar->value(), 0);

    auto *pdf = page->findChild<QWidget *>(u"detailPdf"_s);
    pdf->setFocus(Qt::TabFocusReason);
    QTest::keyClick(pdf, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(bar->value(), 0);
    QTest::keyClick(pdf, Qt::Key_End);
    QCOMPARE(bar->value(), bar->maximum());
}

QTEST_MAIN(TestKeyboardFocus)
#include "tst_keyboard_focus.moc"
