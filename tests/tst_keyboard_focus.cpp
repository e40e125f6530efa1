#include "support/gui_fixture.h"
#include "support/page_scenes.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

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
    void backFromARowReturnsToIt();

private:
    static void addScenes();
    QWidget *open(Scene scene);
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

QWidget *TestKeyboardFocus::open(Scene scene)
{
    return PageScenes(*m_fixture).open(scene);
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
    // Read, not filled in, and no control in sight (a long story first, or
    // the summary): the column holds the focus, and the keys scroll it.
    QTest::newRow("saved answer, a long story first") << Scene::SavedDetail << u"pageScrollArea"_s;
    QTest::newRow("saved answer, no lifestyle") << Scene::SavedDetailWithoutControlInSight << u"pageScrollArea"_s;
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
    QVERIFY(GuiTest::shownWhole(expected));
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

// Opened from a row's button by the keyboard, a saved answer's page gives
// the focus back to that row when it closes, though the list read its rows
// anew and the button has gone.
void TestKeyboardFocus::backFromARowReturnsToIt()
{
    QWidget *list = open(Scene::SavedListOfMany);
    auto *table = list->findChild<QAbstractItemView *>(u"savedAnswersTable"_s);
    QVERIFY(table);
    QList<QPushButton *> details = table->findChildren<QPushButton *>(u"rowDetail"_s);
    std::sort(details.begin(), details.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
    QVERIFY(details.size() > 2);
    QPointer<QPushButton> third = details.at(2);
    third->setFocus(Qt::TabFocusReason);
    QCOMPARE(table->currentIndex().row(), 2);
    QTest::keyClick(third, Qt::Key_Return);
    QTRY_VERIFY(m_fixture->stack()->topPage() != list);
    m_fixture->stack()->closeTop();
    QTRY_COMPARE(m_fixture->stack()->topPage(), list);
    QTRY_COMPARE(QApplication::focusWidget(), table);
    GuiTest::flushEvents();
    QCOMPARE(QApplication::focusWidget(), table);
    QCOMPARE(table->currentIndex().row(), 2);
}

QTEST_MAIN(TestKeyboardFocus)
#include "tst_keyboard_focus.moc"
