/*
 * Checks what assistive technology is told about the application's pages: roles, names, labels,
 * states, actions, children and the order of tab stops. init() gives each run of a test, and so
 * each data row, a new GuiFixture and an empty record; openPage() puts a page on the fixture's
 * stack. The tests then question and operate it through QAccessibleInterface or the keyboard and
 * compare the outcome with the widgets or the record. A bridge plugin built into the program adds
 * state-change events to one shared list, which has to be cleared before the action whose events
 * are counted.
 */
#include "interview/lifestyle_intro_controller.h"
#include "models/hearing_form_data.h"
#include "polanica_app.h"
#include "screens/basic_info_screen.h"
#include "screens/home_screen.h"
#include "screens/lifestyle_intro_screen.h"
#include "screens/lifestyle_resume_card.h"
#include "screens/plan_overview_screen.h"
#include "utils/json.h"
#include "widgets/card.h"
#include "services/lifestyle_draft_store.h"
#include "support/gui_fixture.h"
#include "support/page_scenes.h"
#include "widgets/expansion_tile.h"
#include "widgets/expansion_tile_header.h"
#include "widgets/labeled_text_field.h"
#include "widgets/navigation_stack.h"
#include "widgets/text_controller.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleBridgePlugin>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QtPlugin>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// ---- the events Qt sends to assistive technology ---------------------------

struct StateChange
{
    // The object may be deleted while its entry is still in the list; the pointer then becomes
    // null instead of dangling.
    QPointer<QObject> object;
    // Marks the flags that changed, not their new values: a flag is set here both when the state
    // came and when it went.
    QAccessible::State changed;
};

QList<StateChange> &stateChanges()
{
    // Created on first use and kept until the process ends, so the bridge can append whenever Qt
    // sends an event.
    static QList<StateChange> changes;
    return changes;
}

// Qt hands every accessibility event to the bridges it loaded, whether or not
// a screen reader is listening; this one, built into the test, keeps the
// state changes.
class EventRecorder final : public QAccessibleBridge
{
public:
    void setRootObject(QAccessibleInterface *) override { }
    void notifyAccessibilityUpdate(QAccessibleEvent *event) override
    {
        // The type is tested first because only a state-change event may be cast to
        // QAccessibleStateChangeEvent.
        if (event->type() == QAccessible::StateChanged)
            stateChanges().append({event->object(), static_cast<QAccessibleStateChangeEvent *>(event)->changedStates()});
    }
};

} // namespace

// Stands outside the unnamed namespace because Q_IMPORT_PLUGIN below refers, from global scope, to
// a function that moc generates for this class.
class EventRecorderPlugin final : public QAccessibleBridgePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "accessible_event_recorder.json")

public:
    // Qt keeps the bridge until the process ends without deleting it: one
    // instance, reachable from here.
    QAccessibleBridge *create(const QString &) override
    {
        static EventRecorder *recorder = new EventRecorder;
        return recorder;
    }
};

// Registers the plugin while static objects are built, before main() creates the application.
// Without it Qt would not know of the recorder, and the list of changes would stay empty.
Q_IMPORT_PLUGIN(EventRecorderPlugin)

namespace {

const QString kOpening = u"庭でのんびりしたい"_s;

// The pages openPage() can open; also the type of a test data column, which is why it is declared
// as a metatype further down.
enum class Page { Home, BasicInfo, PlanOverview, Lifestyle };

// Passes a null object on as a null interface, so a failed lookup can be handed straight in and
// checked once. Qt's own cache owns the interface; nothing here deletes it.
QAccessibleInterface *accessible(QObject *object)
{
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

QString nameOf(QObject *object)
{
    QAccessibleInterface *iface = accessible(object);
    // The marker turns a missing interface into an ordinary failed comparison whose message says
    // what was wrong.
    return iface ? iface->text(QAccessible::Name) : u"<no interface>"_s;
}

// The shown widget of that name: a rebuilt step leaves hidden ones behind
// until they are deleted.
template <typename T>
T *shown(const QWidget *page, const QString &name)
{
    const QList<T *> all = page->findChildren<T *>(name);
    for (T *widget : all) {
        if (widget->isVisible())
            return widget;
    }
    // Null when each match is hidden or there is none; accessible() passes that on to the caller's
    // check.
    return nullptr;
}

// What the basic information page shows in place of the site field: a note,
// or the field itself.
QString siteRow(const QWidget *page)
{
    const auto *note = page->findChild<QLabel *>(u"basic-site-note"_s);
    const auto *field = page->findChild<LabeledTextField *>(u"basic-site"_s);
    // Equal visibility means that both are shown or neither is. Either case, like a missing
    // widget, gives a text that no test expects, so the comparison fails.
    if (!note || !field || note->isVisible() == field->isVisible())
        return u"<no single row>"_s;
    return note->isVisible() ? note->text() : u"<field>"_s;
}

// The roles the naming check applies to. An element of another role is not reported itself, but
// collectControls() still looks inside it.
bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
        return true;
    default:
        return false;
    }
}

// The controls shown under `iface`, in tree order.
void collectControls(QAccessibleInterface *iface, QList<QAccessibleInterface *> &controls)
{
    // An invisible element ends the walk for everything below it, so the contents of a hidden step
    // are not collected.
    if (!iface || iface->state().invisible)
        return;
    // Stops at the control: the parts inside one, such as the list of a combo box, are not counted
    // as controls of their own.
    if (isControl(iface->role())) {
        controls.append(iface);
        return;
    }
    for (int i = 0; i < iface->childCount(); ++i)
        collectControls(iface->child(i), controls);
}

QString describe(QAccessibleInterface *iface)
{
    // An interface need not stand for a QObject, so the class and object names have a fallback.
    const QObject *object = iface->object();
    return u"%1 \"%2\" (%3)"_s.arg(QString::fromLatin1(object ? object->metaObject()->className() : "?"),
                                  iface->text(QAccessible::Name), object ? object->objectName() : QString());
}

} // namespace

// Lets QTest carry a Page in a data column. The macro specialises a Qt template and so has to
// stand outside the unnamed namespace, where Page can still be named.
Q_DECLARE_METATYPE(Page)

class TestAccessibility final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void scrollAreaChildrenHoldWhileBarsComeAndGo_data();
    void scrollAreaChildrenHoldWhileBarsComeAndGo();
    void closedPageLeavesNothingToReach();

    void basicInfoSwitchesFollowTheirActions_data();
    void basicInfoSwitchesFollowTheirActions();
    void lifestyleChipsFollowTheirActions_data();
    void lifestyleChipsFollowTheirActions();

    void controlsAreNamedAndLabelled_data();
    void controlsAreNamedAndLabelled();
    void dropdownsAreLabelledByTheirQuestion();
    void dropdownEntriesAreChosenByTheirAction_data();
    void dropdownEntriesAreChosenByTheirAction();
    void cardsAreNamedGroups_data();
    void cardsAreNamedGroups();
    void entryButtonsNameTheirEntry();

    void expansionHeaderReportsItsState();
    void tabStopsAreNamedControls_data();
    void tabStopsAreNamedControls();
    void resumeCardFollowsTheStartButtonInTabOrder_data();
    void resumeCardFollowsTheStartButtonInTabOrder();

private:
    // Opens `page` on the window; a lifestyle page at `step`, editing the
    // first entry at `hobbyStep` unless it is -1, with two entries unless
    // the record has some.
    QWidget *openPage(Page page, int step = 0, int hobbyStep = -1);
    // Reaches through the fixture, so it may be used only between init() and cleanup().
    NavigationStack *stack() const { return m_fixture->app().navigationStack(); }
    HomeScreen *home() const { return qobject_cast<HomeScreen *>(stack()->firstPage()); }

    std::unique_ptr<GuiFixture> m_fixture;
    // Pages are opened on this very record and store answers in it, so a test can fill it before
    // openPage() and read it after the page has moved on.
    HearingFormData m_record;
};

void TestAccessibility::init()
{
    // One test object serves all the tests, so answers left by the last run have to go before the
    // next page opens.
    m_record = HearingFormData();
    m_fixture = std::make_unique<GuiFixture>();
    m_fixture->app().activateWindow();
    // Keyboard focus needs an active window: until then QApplication::focusWidget() may be null.
    // When this check fails, QTest skips the test function and still calls cleanup().
    QVERIFY(QTest::qWaitForWindowActive(&m_fixture->app()));
    // Comes last, so that events sent while the application started are not taken for those of the
    // test.
    stateChanges().clear();
}

void TestAccessibility::cleanup()
{
    // Takes the application down at the end of the test, so that its window is gone before the
    // next one is created and has to become active.
    m_fixture.reset();
}

QWidget *TestAccessibility::openPage(Page page, int step, int hobbyStep)
{
    QWidget *opened = nullptr;
    switch (page) {
    case Page::Home:
        // Home is already the first page of the stack, so it is not pushed; it only gets a draft,
        // which makes the resume card appear.
        GuiTest::keepMachineDraft(home());
        return home();
    case Page::BasicInfo:
        opened = new BasicInfoScreen(m_record);
        break;
    case Page::PlanOverview:
        opened = new PlanOverviewScreen(m_record, false);
        break;
    case Page::Lifestyle: {
        LifestyleReflection &r = m_record.lifestyleReflection;
        r.started = true;
        r.opening = kOpening;
        r.step = step;
        // A test that needs other entries sets them before opening the page, as
        // lifestyleChipsFollowTheirActions() does, and they are left alone.
        if (r.hobbies.isEmpty()) {
            r.hobbies = {LifestyleHobby(u"h1"_s, u"ご本人"_s, QString(), u"釣り"_s, QString(), false),
                         LifestyleHobby(u"h2"_s, u"お子さん"_s, u"太郎"_s, QString(), QString(), true)};
        }
        // With -1 neither field is touched and the step shows its list. From 0 upwards the page
        // opens inside the entry "h1", so entries supplied by a test need that id.
        if (hobbyStep >= 0) {
            r.editingHobbyId = u"h1"_s;
            r.hobbyStep = hobbyStep;
        }
        opened = new LifestyleIntroScreen(m_record, false, u"basic_info"_s);
        break;
    }
    }
    stack()->push(opened);
    // In a lambda because QTRY_VERIFY returns without a value on failure, which this function
    // cannot do.
    [opened] { QTRY_VERIFY(opened->isVisible()); }();
    return opened;
}

// ---- a client reading the tree while scroll bars come and go ----------------

void TestAccessibility::scrollAreaChildrenHoldWhileBarsComeAndGo_data()
{
    QTest::addColumn<int>("fromHeight");
    QTest::addColumn<int>("toHeight");
    // At a height of 320 the home page needs its scroll bar and at 720 it does not; the two rows
    // cross that border in opposite directions.
    QTest::newRow("the bar goes") << 320 << 720;
    QTest::newRow("the bar comes") << 720 << 320;
}

// A client counts a scroll area's children, the window is resized, and the
// client asks for each child it counted: every answer is nothing or a child
// that the area owns at that index.
void TestAccessibility::scrollAreaChildrenHoldWhileBarsComeAndGo()
{
    QFETCH(int, fromHeight);
    QFETCH(int, toHeight);
    auto *area = home()->findChild<QScrollArea *>(u"pageScrollArea"_s);
    QVERIFY(area);
    QScrollBar *bar = area->verticalScrollBar();

    m_fixture->app().resize(1280, fromHeight);
    // The order of the two heights says what to expect. From 320 to 720 the bar is visible here
    // and hidden after the second resize; from 720 to 320 it is the other way round. The layout
    // settles in the event loop, hence the wait.
    QTRY_COMPARE(bar->isVisible(), fromHeight < toHeight);
    QAccessibleInterface *iface = accessible(area);
    QVERIFY(iface);
    // Taken before the second resize and not read again, since the test is about a client that
    // goes on using an outdated count.
    const int counted = iface->childCount();

    m_fixture->app().resize(1280, toHeight);
    QTRY_COMPARE(bar->isVisible(), fromHeight > toHeight);
    // Goes one step beyond the counted range at both ends: with 3 children counted it asks for -1
    // to 4.
    for (int index = -1; index <= counted + 1; ++index) {
        QAccessibleInterface *child = iface->child(index);
        if (!child)
            continue;
        // A child that is handed out must lie within the count as it is now, whatever the client
        // counted earlier.
        QVERIFY2(index < iface->childCount(), qPrintable(u"child %1 of %2"_s.arg(index).arg(iface->childCount())));
        QCOMPARE(iface->indexOfChild(child), index);
        QCOMPARE(child->parent(), iface);
    }
    // The bar's container is a child whether shown or not, and says which.
    QAccessibleInterface *container = accessible(bar->parentWidget());
    QVERIFY(iface->indexOfChild(container) >= 0);
    QCOMPARE(container->state().invisible, !bar->isVisible());
}

// A client may hold the ids of a page's objects after the page has gone;
// they lead nowhere.
void TestAccessibility::closedPageLeavesNothingToReach()
{
    // A QPointer, because the test has to see the moment the page is deleted.
    QPointer<QWidget> page = openPage(Page::BasicInfo);
    auto *area = page->findChild<QScrollArea *>(u"pageScrollArea"_s);
    QAccessibleInterface *iface = accessible(area);
    QVERIFY(iface && iface->childCount() > 0);
    // Ids are kept instead of interface pointers: a pointer would dangle once the page is gone,
    // whereas an id can still be looked up. Asking for the id also registers the interface, so
    // there is something to lose.
    QList<QAccessible::Id> ids{QAccessible::uniqueId(iface)};
    for (int i = 0; i < iface->childCount(); ++i)
        ids.append(QAccessible::uniqueId(iface->child(i)));

    stack()->close(page);
    // Deletion may need the event loop, so it is awaited; looking the ids up sooner would test a
    // page that still exists.
    QTRY_VERIFY(page.isNull());
    for (QAccessible::Id id : std::as_const(ids))
        QVERIFY(!QAccessible::accessibleInterface(id));
}

// ---- toggles through their accessible actions -------------------------------

void TestAccessibility::basicInfoSwitchesFollowTheirActions_data()
{
    QTest::addColumn<QString>("tile");
    QTest::addColumn<QString>("action");
    // The text siteRow() has to give once the switch is on. Toggle and press on the same switch
    // are expected to lead to the same note.
    QTest::addColumn<QString>("note");
    const QString same = u"計画地は「現住所と同じ」として扱います"_s;
    const QString missing = u"計画地は「なし」として扱います"_s;
    QTest::newRow("same as current, toggle")
        << u"basic-same-as-current"_s << QAccessibleActionInterface::toggleAction() << same;
    QTest::newRow("same as current, press")
        << u"basic-same-as-current"_s << QAccessibleActionInterface::pressAction() << same;
    QTest::newRow("no site, toggle") << u"basic-site-missing"_s << QAccessibleActionInterface::toggleAction()
                                     << missing;
}

void TestAccessibility::basicInfoSwitchesFollowTheirActions()
{
    QFETCH(QString, tile);
    QFETCH(QString, action);
    QFETCH(QString, note);
    QWidget *page = openPage(Page::BasicInfo);
    auto *button = page->findChild<QAbstractButton *>(tile);
    QAccessibleInterface *iface = accessible(button);
    QVERIFY(iface && iface->actionInterface());
    QCOMPARE(iface->role(), QAccessible::CheckBox);
    QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    // Fixes the starting point: the switch is off and the field is shown, so that the first action
    // has to turn it on and the second off.
    QCOMPARE(siteRow(page), u"<field>"_s);

    iface->actionInterface()->doAction(action);
    // Looks at the page's site row before the button's state, which proves that the page reacted
    // and not merely that the button changed.
    QTRY_COMPARE(siteRow(page), note);
    QVERIFY(iface->state().checkable);
    QVERIFY(iface->state().checked);

    iface->actionInterface()->doAction(action);
    QTRY_COMPARE(siteRow(page), u"<field>"_s);
    QVERIFY(!iface->state().checked);
}

void TestAccessibility::lifestyleChipsFollowTheirActions_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("hobbyStep");
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QAccessible::Role>("role");
    // Tells the two kinds of chip apart. Acting again on a chosen radio button leaves it chosen,
    // while a second action on a check box clears it.
    QTest::addColumn<bool>("keptOnSecondAction");
    QTest::newRow("person") << 4 << 0 << u"person-chip-"_s << u"ご本人"_s << QAccessible::RadioButton << true;
    QTest::newRow("companion") << 2 << -1 << u"lifestyle-chip-"_s << u"家族と"_s << QAccessible::CheckBox
                               << false;
}

void TestAccessibility::lifestyleChipsFollowTheirActions()
{
    QFETCH(int, step);
    QFETCH(int, hobbyStep);
    QFETCH(QString, chip);
    QFETCH(QString, choice);
    QFETCH(QAccessible::Role, role);
    QFETCH(bool, keptOnSecondAction);
    // An entry whose person is not chosen yet.
    m_record.lifestyleReflection.hobbies = {LifestyleHobby(u"h1"_s, QString(), QString(), QString(), QString(), false)};
    auto *page = static_cast<LifestyleIntroScreen *>(openPage(Page::Lifestyle, step, hobbyStep));
    const LifestyleReflection &r = m_record.lifestyleReflection;
    // The answer is found in two places: an entry's person in the record itself, a companion in
    // the flow of the page's controller. Both are read anew at each call, so the lambda can be
    // polled.
    const auto recorded = [&] {
        return hobbyStep >= 0 ? r.hobbies.at(0).person == choice : page->controller()->flow().isCompanionSelected(choice);
    };
    // The choice must not be there beforehand, or the first action would prove nothing.
    QVERIFY(!recorded());

    QAccessibleInterface *iface = accessible(shown<QAbstractButton>(page, chip + choice));
    QVERIFY(iface && iface->actionInterface());
    QCOMPARE(iface->role(), role);
    QCOMPARE(iface->text(QAccessible::Name), choice);
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QTRY_VERIFY(recorded());
    QVERIFY(iface->state().checked);

    // The page may have rebuilt the step; ask the chip shown now.
    iface = accessible(shown<QAbstractButton>(page, chip + choice));
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // For the person "ご本人" this expects true, still chosen; for the companion "家族と" it expects
    // false.
    QTRY_COMPARE(recorded(), keptOnSecondAction);
    QCOMPARE(accessible(shown<QAbstractButton>(page, chip + choice))->state().checked, keptOnSecondAction);
}

// ---- names and labels ----------------------------------------------------------

void TestAccessibility::controlsAreNamedAndLabelled_data()
{
    QTest::addColumn<Page>("page");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("hobbyStep");
    QTest::newRow("home with a draft") << Page::Home << 0 << -1;
    QTest::newRow("basic information") << Page::BasicInfo << 0 << -1;
    QTest::newRow("lifestyle opening") << Page::Lifestyle << 0 << -1;
    QTest::newRow("lifestyle companions") << Page::Lifestyle << 2 << -1;
    QTest::newRow("lifestyle values") << Page::Lifestyle << 3 << -1;
    QTest::newRow("lifestyle family") << Page::Lifestyle << 4 << -1;
    // With hobbyStep from 0 to 2 the family step shows the parts of one entry; the row above, with
    // -1, shows the list of entries.
    QTest::newRow("lifestyle who") << Page::Lifestyle << 4 << 0;
    QTest::newRow("lifestyle hobby") << Page::Lifestyle << 4 << 1;
    QTest::newRow("lifestyle enjoyment") << Page::Lifestyle << 4 << 2;
    QTest::newRow("lifestyle story") << Page::Lifestyle << 5 << -1;
}

// Every control shown has a name, no two buttons share one, and every field
// and dropdown is labelled by the label or question above it.
void TestAccessibility::controlsAreNamedAndLabelled()
{
    QFETCH(Page, page);
    QFETCH(int, step);
    QFETCH(int, hobbyStep);
    QWidget *opened = openPage(page, step, hobbyStep);

    QList<QAccessibleInterface *> controls;
    collectControls(accessible(opened), controls);
    // An empty collection would pass the loop below without checking anything.
    QVERIFY(!controls.isEmpty());
    // From accessible name to object name, so that a clash can be reported with both buttons.
    QHash<QString, QString> buttonNames;
    for (QAccessibleInterface *control : std::as_const(controls)) {
        const QString name = control->text(QAccessible::Name).trimmed();
        QVERIFY2(!name.isEmpty(), qPrintable(describe(control)));
        const QAccessible::Role role = control->role();
        // Only buttons need a name of their own: heard out of context, two alike could not be told
        // apart. Other roles are not compared.
        if (role == QAccessible::Button) {
            QVERIFY2(!buttonNames.contains(name), qPrintable(describe(control) + u" and "_s + buttonNames.value(name)));
            buttonNames.insert(name, control->object()->objectName());
        }
        if (role != QAccessible::EditableText && role != QAccessible::ComboBox)
            continue;
        // Each relation is a pair whose first part is the interface at the other end, here the
        // label's.
        const auto labels = control->relations(QAccessible::Label);
        QVERIFY2(!labels.isEmpty(), qPrintable(describe(control)));
        const QString label = labels.first().first->text(QAccessible::Name);
        QVERIFY2(!label.isEmpty(), qPrintable(describe(control)));
        // A text field takes its whole name from its label. A combo box is left out because its
        // name may be its current value.
        if (role == QAccessible::EditableText)
            QCOMPARE(name, label);
    }
}

// On Linux a combo box is named by its value; the question comes through
// the labelled-by relation (and the name elsewhere).
void TestAccessibility::dropdownsAreLabelledByTheirQuestion()
{
    QWidget *page = openPage(Page::BasicInfo);
    const QList<std::pair<QString, QString>> dropdowns{{u"basic-spouse"_s, u"配偶者 有無"_s},
                                                       {u"basic-boys"_s, u"子ども（男）人数"_s},
                                                       {u"basic-girls"_s, u"子ども（女）人数"_s}};
    for (const auto &[name, question] : dropdowns) {
        // The object name belongs to the widget around the dropdown, so the combo box is looked up
        // inside it.
        auto *box = page->findChild<QWidget *>(name)->findChild<QComboBox *>();
        QAccessibleInterface *iface = accessible(box);
        QCOMPARE(iface->role(), QAccessible::ComboBox);
        const auto labels = iface->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->text(QAccessible::Name), question);
        // Follows the link back from the label: it must lead to this one box, so a relation known
        // at one end only fails.
        const auto labelled = labels.first().first->relations(QAccessible::Labelled);
        QCOMPARE(labelled.size(), 1);
        QCOMPARE(labelled.first().first->object(), box);
        // Asks the widget's own property instead of the interface, so the result does not depend
        // on what a platform reports as the name.
        QCOMPARE(box->accessibleName(), question);
    }
}

void TestAccessibility::dropdownEntriesAreChosenByTheirAction_data()
{
    QTest::addColumn<Page>("page");
    QTest::addColumn<QString>("dropdown");
    // Serves twice: as the text the open list must offer and as the value the record must hold in
    // the end.
    QTest::addColumn<QString>("entry");
    QTest::newRow("spouse") << Page::BasicInfo << u"basic-spouse"_s << u"あり"_s;
    QTest::newRow("plan type") << Page::PlanOverview << u"plan-type"_s << u"建替え"_s;
    QTest::newRow("floors") << Page::PlanOverview << u"plan-floors"_s << u"2階建て"_s;
    QTest::newRow("floor area") << Page::PlanOverview << u"plan-area"_s << u"30～35坪程度"_s;
}

// The entries of an open drop-down list are read as a list, and each one's
// press action chooses it as a click would: the menu closes and the page
// takes the answer.
void TestAccessibility::dropdownEntriesAreChosenByTheirAction()
{
    QFETCH(Page, page);
    QFETCH(QString, dropdown);
    QFETCH(QString, entry);
    QWidget *opened = openPage(page);
    auto *box = opened->findChild<QWidget *>(dropdown)->findChild<QComboBox *>();
    // The list is opened first because its entries are expected to have valid rectangles, which
    // needs a view that has been laid out.
    box->showPopup();
    QTRY_VERIFY(box->view()->isVisible());

    QAccessibleInterface *list = accessible(box->view());
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->childCount(), box->count());
    QAccessibleInterface *item = nullptr;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface *child = list->child(i);
        QCOMPARE(child->role(), QAccessible::ListItem);
        QCOMPARE(child->parent(), list);
        QCOMPARE(list->indexOfChild(child), i);
        QVERIFY(child->rect().isValid());
        // Exactly the current entry is reported as selected. While nothing is chosen
        // currentIndex() is -1, and then no entry may be.
        QCOMPARE(child->state().selected, i == box->currentIndex());
        if (child->text(QAccessible::Name) == entry)
            item = child;
    }
    QVERIFY2(item, qPrintable(entry));
    QVERIFY(item->actionInterface());
    // Press is the only action an entry offers; an additional one would fail here too.
    QCOMPARE(item->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(!box->view()->isVisible());
    QCOMPARE(box->currentText(), entry);
    // The page took it as the user's answer: moving on stores it.
    auto *next = opened->findChild<QPushButton *>(page == Page::BasicInfo ? u"basic-next"_s : u"plan-next"_s);
    next->click();
    // Both parts of the record are joined so that one search serves either page; the part that was
    // not edited does no harm.
    const std::string stored = JsonUtil::dump(m_record.toBasicInfoJson()) + JsonUtil::dump(m_record.toPlanOverviewJson());
    // The quotation marks make the entry match a whole JSON string: "あり" is not found inside a
    // longer answer that merely contains it.
    QVERIFY2(QString::fromStdString(stored).contains(u'"' + entry + u'"'), stored.c_str());
}

void TestAccessibility::cardsAreNamedGroups_data()
{
    QTest::addColumn<Page>("page");
    QTest::addColumn<int>("step");
    // The number of cards in sight is fixed for each page, so a card that is added or lost shows
    // up, and so does a page on which the loop would check none.
    QTest::addColumn<int>("cards");
    QTest::newRow("home with a draft") << Page::Home << 0 << 1;
    QTest::newRow("basic information") << Page::BasicInfo << 0 << 2;
    QTest::newRow("lifestyle companions") << Page::Lifestyle << 2 << 1;
    QTest::newRow("lifestyle family") << Page::Lifestyle << 4 << 2;
    QTest::newRow("lifestyle story") << Page::Lifestyle << 5 << 1;
}

// Every card shown is a group with a name, so that what it holds is heard
// under it.
void TestAccessibility::cardsAreNamedGroups()
{
    QFETCH(Page, page);
    QFETCH(int, step);
    QFETCH(int, cards);
    QWidget *opened = openPage(page, step);
    int seen = 0;
    for (Card *card : opened->findChildren<Card *>()) {
        // findChildren() also returns cards of steps that are hidden; they count neither for the
        // names nor for the total.
        if (!card->isVisible())
            continue;
        ++seen;
        QAccessibleInterface *iface = accessible(card);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::Grouping);
        QVERIFY2(!iface->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(card->objectName()));
    }
    QCOMPARE(seen, cards);
}

void TestAccessibility::entryButtonsNameTheirEntry()
{
    QWidget *page = openPage(Page::Lifestyle, 4);
    // The first entry has no name, so its buttons use the person, "ご本人". The second has both, and
    // the name "太郎" is used instead of "お子さん".
    QCOMPARE(nameOf(shown<QPushButton>(page, u"hobby-edit-h1"_s)), u"ご本人の分を見直す"_s);
    QCOMPARE(nameOf(shown<QPushButton>(page, u"hobby-remove-h1"_s)), u"ご本人の分を取り除く"_s);
    QCOMPARE(nameOf(shown<QPushButton>(page, u"hobby-edit-h2"_s)), u"太郎の分を見直す"_s);
    QCOMPARE(nameOf(shown<QPushButton>(page, u"hobby-remove-h2"_s)), u"太郎の分を取り除く"_s);
    QAccessibleInterface *edit = accessible(shown<QPushButton>(page, u"hobby-edit-h1"_s));
    // The hobby is given as the description, which leaves the button's name short.
    QCOMPARE(edit->text(QAccessible::Description), u"釣り"_s);
}

// ---- states and the focus order -----------------------------------------------------

void TestAccessibility::expansionHeaderReportsItsState()
{
    // Stands alone as a window of its own, apart from the application the fixture opened, and is
    // destroyed when the test ends.
    ExpansionTile tile(u"整理した内容を確認する"_s);
    tile.setSubtitle(u"3件"_s);
    tile.setBody(new QLabel(u"本文"_s));
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    QAccessibleInterface *iface = accessible(tile.header());
    QVERIFY(iface && iface->actionInterface());
    QCOMPARE(iface->role(), QAccessible::Button);
    QCOMPARE(iface->text(QAccessible::Name), u"整理した内容を確認する"_s);
    QCOMPARE(iface->text(QAccessible::Description), u"3件"_s);

    // The first pass opens the tile and the second closes it again, both through the same press
    // action.
    for (const bool open : {true, false}) {
        // Cleared right before the action, so that the count below covers this action alone.
        stateChanges().clear();
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(tile.isExpanded(), open);
        QCOMPARE(tile.body()->isVisible(), open);
        const QAccessible::State state = iface->state();
        QVERIFY(state.expandable);
        QCOMPARE(state.expanded, open);
        QCOMPARE(state.collapsed, !open);
        // Opening and closing flip both flags, expanded and collapsed, and the event names the
        // changed flags; the same test therefore fits both passes.
        const auto expandedChanged = [&tile](const StateChange &change) {
            return change.object == tile.header() && change.changed.expanded && change.changed.collapsed;
        };
        // Exactly one event: none would leave a client with the old state, and two would announce
        // the change twice.
        QCOMPARE(std::count_if(stateChanges().cbegin(), stateChanges().cend(), expandedChanged), 1);
    }
}

void TestAccessibility::tabStopsAreNamedControls_data()
{
    QTest::addColumn<Page>("page");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("hobbyStep");
    QTest::newRow("home with a draft") << Page::Home << 0 << -1;
    QTest::newRow("basic information") << Page::BasicInfo << 0 << -1;
    QTest::newRow("lifestyle opening") << Page::Lifestyle << 0 << -1;
    QTest::newRow("lifestyle family") << Page::Lifestyle << 4 << -1;
}

// Tab goes round the page stopping only at controls with a name; never at
// the scroll area the page stands in.
void TestAccessibility::tabStopsAreNamedControls()
{
    QFETCH(Page, page);
    QFETCH(int, step);
    QFETCH(int, hobbyStep);
    QWidget *opened = openPage(page, step, hobbyStep);
    QWidget *first = opened->nextInFocusChain();
    // The focus chain is a ring, so coming back to the page itself means that there was no visible
    // tab stop.
    while (first != opened && (!(first->focusPolicy() & Qt::TabFocus) || !first->isVisible()))
        first = first->nextInFocusChain();
    QVERIFY(first != opened);
    first->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), first);

    // The starting widget is not entered at first. Starting on A with stops A, B and C, Tab gives
    // B, C, A; the next B is already known and ends the round.
    QList<QWidget *> stops;
    // The limit only keeps the loop finite should the focus never come back to a known stop.
    for (int i = 0; i < 100; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        if (stops.contains(focused))
            break;
        stops.append(focused);
        // QPlainTextEdit is a scroll area by inheritance but also a field to type in, so it alone
        // is let through.
        QVERIFY2(!qobject_cast<QAbstractScrollArea *>(focused) || qobject_cast<QPlainTextEdit *>(focused),
                 qPrintable(focused->objectName()));
        QVERIFY2(!nameOf(focused).trimmed().isEmpty(),
                 qPrintable(u"%1 (%2)"_s.arg(QString::fromLatin1(focused->metaObject()->className()),
                                             focused->objectName())));
    }
    // If Tab could not leave the first widget, that widget would be the only stop in the list.
    QVERIFY(stops.size() > 1);
}

void TestAccessibility::resumeCardFollowsTheStartButtonInTabOrder_data()
{
    // The card exists at first display and is made anew on return; both cases have to give it the
    // same place in the tab order.
    QTest::addColumn<bool>("returnedHome");
    QTest::newRow("first shown") << false;
    QTest::newRow("returned home") << true;
}

void TestAccessibility::resumeCardFollowsTheStartButtonInTabOrder()
{
    QFETCH(bool, returnedHome);
    GuiTest::keepMachineDraft(home());
    if (returnedHome) {
        // Coming back home makes a new card, which loads again.
        home()->rebuild();
        QTRY_VERIFY(home()->resumeCard()->findChild<QPushButton *>(u"lifestyleResumeButton"_s));
    }
    // The order in which Tab should reach the buttons, with those of the resume card between the
    // start button and the rest.
    const QStringList visualOrder{u"startInterviewButton"_s, u"lifestyleResumeButton"_s, u"lifestyleDeleteButton"_s,
                                  u"resumeByPhoneButton"_s, u"openSavedAnswersButton"_s};
    auto *start = home()->findChild<QWidget *>(visualOrder.first());
    start->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), start);
    // The first name already has the focus, so the four that follow take one Tab each.
    for (const QString &name : visualOrder.mid(1)) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
    }
    // The focus is now on the last of five names, index 4, so going back starts at 3 and ends at
    // 0. The index is signed, which lets the loop end below zero.
    for (qsizetype i = visualOrder.size() - 2; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), visualOrder.at(i));
    }
}

// Supplies main() with a QApplication, which widgets need. The moc output included after it
// provides the meta-objects of the plugin and the test class, both declared in this source.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
