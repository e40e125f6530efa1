#include "models/hearing_form_data.h"
#include "polanica_app.h"
#include "screens/basic_info_screen.h"
#include "screens/home_screen.h"
#include "screens/interview_router.h"
#include "services/lifestyle_draft_store.h"
#include "services/preferences_store.h"
#include "support/gui_fixture.h"
#include "widgets/focus_navigator.h"
#include "widgets/labeled_text_field.h"
#include "widgets/navigation_stack.h"
#include "widgets/outline_dropdown_field.h"
#include "widgets/page_scaffold.h"
#include "widgets/text_controller.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>

using namespace Qt::StringLiterals;

// Desktop input across the widget kit, through the real window: the wheel,
// the keyboard in dialogs and pages, full-width digits, focus that stays in
// sight, and fields as tall as their lines.
class TestDesktopInput final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void wheelOverAClosedListScrollsThePage();
    void dialogHoldsTheKeyboard();
    void enterKeepsTheNextFieldInView();
    void longEarlierAnswerKeepsTheQuestionInView();
    void multiLineFieldShowsItsLinesWhole_data();
    void multiLineFieldShowsItsLinesWhole();
    void closingWithUnsavedAnswersAsks();
    void focusRingAndEnterOnButtons();
    void tabFollowsTheVisualOrder_data();
    void tabFollowsTheVisualOrder();

private:
    BasicInfoScreen *openBasicInfo();
    NavigationStack *stack() const { return m_fixture->app().navigationStack(); }

    std::unique_ptr<GuiFixture> m_fixture;
    HearingFormData m_record;
};

void TestDesktopInput::init()
{
    m_record = HearingFormData();
    m_fixture = std::make_unique<GuiFixture>();
}

void TestDesktopInput::cleanup()
{
    m_fixture.reset();
}

BasicInfoScreen *TestDesktopInput::openBasicInfo()
{
    auto *page = new BasicInfoScreen(m_record);
    m_fixture->app().navigationStack()->push(page);
    GuiTest::flushEvents();
    return page;
}

namespace {

void pressKey(int key)
{
    QWidget *target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, Qt::Key(key));
}

// One notch of the wheel with the pointer over `widget`. A wheel event that
// a widget leaves unaccepted goes on to its parents when the window system
// delivers it; an event sent by a test stops where it was sent, so the test
// passes it on as Qt would. True when `widget` took it.
bool turnWheel(QWidget *widget, int delta)
{
    const QPointF at = QRectF(widget->rect()).center();
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    wheel.setAccepted(false);
    QApplication::sendEvent(widget, &wheel);
    GuiTest::flushEvents();
    return wheel.isAccepted();
}

// Whether `widget` lies wholly inside the visible part of the page.
bool wholeInView(QWidget *widget, const PageScaffold *page)
{
    QWidget *viewport = page->scrollArea()->viewport();
    const QRect shown(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
    return viewport->rect().contains(shown);
}

QWidget *field(QWidget *page, const QString &name)
{
    if (auto *text = page->findChild<LabeledTextField *>(name))
        return text->editor();
    if (auto *list = page->findChild<OutlineDropdownField *>(name))
        return list->comboBox();
    return page->findChild<QWidget *>(name);
}

} // namespace

void TestDesktopInput::wheelOverAClosedListScrollsThePage()
{
    m_record.spouseStatus = u"あり"_s;
    BasicInfoScreen *page = openBasicInfo();
    QComboBox *spouse = page->findChild<OutlineDropdownField *>(u"basic-spouse"_s)->comboBox();
    QComboBox *boys = page->findChild<OutlineDropdownField *>(u"basic-boys"_s)->comboBox();
    QScrollBar *bar = page->scrollArea()->verticalScrollBar();
    FocusNavigator::ensureVisible(spouse);
    const int before = bar->value();
    QVERIFY(bar->maximum() > before);

    // One notch down and up with the pointer over each list: the lists leave
    // the wheel to the page and keep their values and the focus where it was.
    for (QComboBox *combo : {spouse, boys}) {
        for (const int delta : {-120, 120}) {
            QVERIFY(!turnWheel(combo, delta));
            QCOMPARE(spouse->currentText(), u"あり"_s);
            QCOMPARE(boys->currentText(), u"0人"_s);
            QVERIFY(!combo->hasFocus());
        }
    }
    // Where the wheel goes on to, the page scrolls.
    QVERIFY(turnWheel(page->scrollArea()->viewport(), -120));
    QVERIFY(bar->value() > before);
}

void TestDesktopInput::dialogHoldsTheKeyboard()
{
    auto *home = qobject_cast<HomeScreen *>(stack()->firstPage());
    auto *start = home->findChild<QPushButton *>(u"startInterviewButton"_s);
    QTest::mouseClick(home->findChild<QPushButton *>(u"resumeByPhoneButton"_s), Qt::LeftButton);
    QPointer<AppDialog> phone = GuiTest::waitForDialog(&m_fixture->app(), u"続きから入力"_s);
    QVERIFY(phone);
    GuiTest::typeText(QApplication::focusWidget(), u"123"_s);
    pressKey(Qt::Key_Return);
    // Closed dialogs delete themselves: they are held by QPointer.
    QPointer<AppDialog> error = GuiTest::waitForDialog(&m_fixture->app(), u"入力エラー"_s);
    QVERIFY(error);

    // Named and modal for assistive technology; the page below is out of reach.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(error);
    QCOMPARE(accessible->text(QAccessible::Name), u"入力エラー"_s);
    QVERIFY(accessible->state().modal);
    QVERIFY(!start->isEnabled());
    QVERIFY(error->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == error);

    // Tab goes round inside the dialog; Space never reaches the page.
    for (int i = 0; i < 4; ++i) {
        pressKey(Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus == error || error->isAncestorOf(focus), qPrintable(focus->objectName()));
    }
    pressKey(Qt::Key_Space);
    GuiTest::flushEvents();
    QCOMPARE(stack()->depth(), 1);
    // The dialog was answered by Space on its only action; open it again and
    // answer with Enter, then Escape closes the telephone dialog.
    QTRY_VERIFY(!error || !error->isVisible());
    QTRY_VERIFY(start->isEnabled());

    QTest::mouseClick(home->findChild<QPushButton *>(u"resumeByPhoneButton"_s), Qt::LeftButton);
    phone = GuiTest::waitForDialog(&m_fixture->app(), u"続きから入力"_s);
    pressKey(Qt::Key_Return); // an empty number: the error again
    error = GuiTest::waitForDialog(&m_fixture->app(), u"入力エラー"_s);
    QVERIFY(error);
    pressKey(Qt::Key_Return);
    QTRY_VERIFY(!error || !error->isVisible());

    QTest::mouseClick(home->findChild<QPushButton *>(u"resumeByPhoneButton"_s), Qt::LeftButton);
    phone = GuiTest::waitForDialog(&m_fixture->app(), u"続きから入力"_s);
    pressKey(Qt::Key_Escape);
    QTRY_VERIFY(!phone || !phone->isVisible());
    QVERIFY(start->isEnabled());
    QCOMPARE(stack()->depth(), 1);
}

void TestDesktopInput::enterKeepsTheNextFieldInView()
{
    BasicInfoScreen *page = openBasicInfo();
    QWidget *name = field(page, u"basic-name"_s);
    name->setFocus(Qt::MouseFocusReason);
    const QStringList fields{u"basic-furigana"_s,       u"basic-phone"_s, u"basic-email"_s,
                             u"basic-postal-code"_s,    u"basic-current-address"_s};
    for (const QString &next : fields) {
        pressKey(Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), field(page, next));
        QVERIFY2(wholeInView(field(page, next), page), qPrintable(next));
    }
    // A field clicked while half hidden comes into view as well.
    QWidget *notes = field(page, u"basic-other-family"_s);
    QTest::mouseClick(notes, Qt::LeftButton, {}, QPoint(20, 10));
    QTRY_VERIFY(wholeInView(notes, page));
}

void TestDesktopInput::longEarlierAnswerKeepsTheQuestionInView()
{
    // A pasted opening of some pages stands above the first question, which
    // wraps in a narrow window.
    m_fixture->app().resize(360, 640);
    m_record.lifestyleReflection.started = true;
    m_record.lifestyleReflection.opening = QString(3000, u'楽');
    m_record.lifestyleReflection.step = 1;
    auto *page = qobject_cast<PageScaffold *>(InterviewRouter::lifestyleIntro(m_record, LifestyleMode::Interview, u"basic_info"_s));
    stack()->push(page);
    QTRY_VERIFY(qobject_cast<QPlainTextEdit *>(QApplication::focusWidget()));
    QWidget *field = QApplication::focusWidget();
    auto *question = page->findChild<QLabel *>(u"lifestyle-question"_s);
    QVERIFY(question && question->isVisible());
    QTRY_VERIFY(wholeInView(question, page) && wholeInView(field, page));
}

void TestDesktopInput::multiLineFieldShowsItsLinesWhole_data()
{
    QTest::addColumn<int>("lines");
    QTest::newRow("two") << 2;
    QTest::newRow("three") << 3;
    QTest::newRow("five") << 5;
}

void TestDesktopInput::multiLineFieldShowsItsLinesWhole()
{
    QFETCH(int, lines);
    TextController controller;
    TextFieldOptions options;
    options.maxLines = lines;
    auto *field = new LabeledTextField(u"メモ"_s, &controller, options);
    auto *home = qobject_cast<PageScaffold *>(m_fixture->app().navigationStack()->firstPage());
    home->contentLayout()->insertWidget(0, field);
    GuiTest::flushEvents();
    auto *edit = qobject_cast<QPlainTextEdit *>(field->editor());
    QVERIFY(edit);
    QStringList text;
    for (int i = 0; i <= lines; ++i)
        text << u"暮らしの%1行目"_s.arg(i + 1);
    edit->setPlainText(text.join(u'\n'));
    edit->moveCursor(QTextCursor::Start);
    GuiTest::flushEvents();

    const int visible = edit->viewport()->height();
    QTextCursor cursor(edit->document());
    for (int i = 0; i < lines; ++i) {
        cursor.setPosition(edit->document()->findBlockByNumber(i).position());
        const QRect line = edit->cursorRect(cursor);
        QVERIFY2(line.top() >= 0 && line.bottom() < visible,
                 qPrintable(u"line %1 at %2..%3 of %4"_s.arg(i + 1).arg(line.top()).arg(line.bottom()).arg(visible)));
    }
    // And not a line more.
    cursor.setPosition(edit->document()->findBlockByNumber(lines).position());
    QVERIFY(edit->cursorRect(cursor).bottom() >= visible);
}

void TestDesktopInput::closingWithUnsavedAnswersAsks()
{
    // Nothing typed: the window closes at once.
    BasicInfoScreen *page = openBasicInfo();
    QVERIFY(!m_fixture->app().hasUnsavedWork());

    GuiTest::typeText(field(page, u"basic-name"_s), u"山田 花子"_s);
    QVERIFY(m_fixture->app().hasUnsavedWork());
    QVERIFY(!m_fixture->app().close());
    AppDialog *ask = GuiTest::waitForDialog(&m_fixture->app(), QString());
    QVERIFY(ask);
    QCOMPARE(GuiTest::dialogMessage(ask), u"入力中の内容は保存されていません。閉じますか？"_s);
    QCOMPARE(GuiTest::dialogButtonTexts(ask), (QStringList{u"キャンセル"_s, u"閉じる"_s}));
    QVERIFY(GuiTest::answer(ask, u"キャンセル"_s));
    QVERIFY(m_fixture->app().isVisible());

    QVERIFY(!m_fixture->app().close());
    ask = GuiTest::waitForDialog(&m_fixture->app(), QString());
    QVERIFY(GuiTest::answer(ask, u"閉じる"_s));
    QTRY_VERIFY(!m_fixture->app().isVisible());
}

void TestDesktopInput::focusRingAndEnterOnButtons()
{
    BasicInfoScreen *page = openBasicInfo();
    field(page, u"basic-other-family"_s)->setFocus(Qt::MouseFocusReason);
    pressKey(Qt::Key_Tab);
    auto *back = page->findChild<QPushButton *>(u"basic-back"_s);
    QTRY_COMPARE(QApplication::focusWidget(), back);

    // The ring stands around the button, outside its shape, above the page.
    FocusRing *ring = FocusNavigator::instance()->ring();
    QVERIFY(ring && ring->isVisible());
    QCOMPARE(ring->target(), back);
    const QRect shape(back->mapTo(ring->parentWidget(), QPoint(0, 0)), back->size());
    QVERIFY(ring->geometry().contains(shape));
    QVERIFY(ring->geometry() != shape);
    QVERIFY(wholeInView(back, page));

    // A click hides it; Enter presses the focused button.
    QTest::mouseClick(field(page, u"basic-name"_s), Qt::LeftButton);
    QTRY_VERIFY(!ring->isVisible());
    back->setFocus(Qt::TabFocusReason);
    pressKey(Qt::Key_Return);
    QTRY_COMPARE(stack()->depth(), 1);
}

void TestDesktopInput::tabFollowsTheVisualOrder_data()
{
    QTest::addColumn<bool>("basicInfo");
    QTest::addColumn<bool>("machineDraft");
    QTest::newRow("home") << false << false;
    QTest::newRow("home with the resume card") << false << true;
    QTest::newRow("basic information") << true << false;
}

void TestDesktopInput::tabFollowsTheVisualOrder()
{
    QFETCH(bool, basicInfo);
    QFETCH(bool, machineDraft);
    if (machineDraft) {
        HearingFormData draft;
        draft.lifestyleReflection.started = true;
        LifestyleDraftStore::save(draft, u"lifestyle"_s);
        LifestyleDraftStore::waitForPendingWrites();
        auto *home = qobject_cast<HomeScreen *>(stack()->firstPage());
        home->rebuild();
        QTRY_VERIFY(home->findChild<QPushButton *>(u"lifestyleResumeButton"_s));
    }
    QWidget *page = basicInfo ? static_cast<QWidget *>(openBasicInfo()) : stack()->firstPage();
    auto *scaffold = qobject_cast<PageScaffold *>(page);
    page->setFocus(Qt::OtherFocusReason);

    // Once round the page: every stop is shown, in view, and below or to the
    // right of the one before.
    QList<QWidget *> seen;
    QPoint previous(-1, -1);
    for (int i = 0; i < 40; ++i) {
        pressKey(Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        if (seen.contains(focus))
            break;
        seen << focus;
        if (!scaffold->scrollArea()->widget()->isAncestorOf(focus))
            continue; // the app bar's back arrow stands above the page
        QVERIFY2(focus->isVisible() && focus->width() > 0 && focus->height() > 0, qPrintable(focus->objectName()));
        QVERIFY2(!focus->accessibleName().isEmpty() || !qobject_cast<QAbstractButton *>(focus)
                     || !qobject_cast<QAbstractButton *>(focus)->text().isEmpty(),
                 qPrintable(focus->objectName()));
        QVERIFY2(wholeInView(focus, scaffold), qPrintable(focus->objectName()));
        const QPoint at = focus->mapTo(scaffold->scrollArea()->widget(), QPoint(0, 0));
        QVERIFY2(at.y() > previous.y() || (at.y() == previous.y() && at.x() > previous.x()),
                 qPrintable(focus->objectName()));
        previous = at;
    }
    QVERIFY(seen.size() >= (basicInfo ? 16 : 3));
}

QTEST_MAIN(TestDesktopInput)
#include "tst_desktop_input.moc"
