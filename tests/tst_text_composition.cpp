// Japanese typed through an input method: while a composition (pre-edit
// text) is under way no field draws its hint over it, and a composition in
// progress is committed, never lost, when the user leaves the field or
// presses elsewhere, when a page copies its fields and when the window is
// closed. Driven by Qt's input-method events, as an IME sends them: a
// pre-edit string, then (or not) the commit.

#include "support/gui_fixture.h"
#include "screens/basic_info_screen.h"
#include "screens/hearing_request_screen.h"
#include "screens/lifestyle_intro_screen.h"
#include "services/lifestyle_draft_store.h"
#include "widgets/app_dialog.h"
#include "widgets/input_line_edit.h"
#include "widgets/input_text_edit.h"
#include "widgets/labeled_text_field.h"
#include "widgets/text_composition.h"
#include "widgets/text_controller.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString kHint = u"例：ヤマダ タロウ"_s;
const QString kComposing = u"やまだ"_s;

void compose(QWidget *editor, const QString &preedit)
{
    QInputMethodEvent event(preedit, {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, preedit.size(), 1)});
    QCoreApplication::sendEvent(editor, &event);
}

void commit(QWidget *editor, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(editor, &event);
}

QString editorText(const QWidget *editor)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(editor))
        return line->text();
    return qobject_cast<const QPlainTextEdit *>(editor)->toPlainText();
}

void setHint(QWidget *editor, const QString &hint)
{
    if (auto *line = qobject_cast<InputLineEdit *>(editor))
        line->setHint(hint);
    else if (auto *edit = qobject_cast<InputTextEdit *>(editor))
        edit->setHint(hint);
    else
        qobject_cast<QLineEdit *>(editor)->setPlaceholderText(hint);
}

// One kind of text field: the widget placed on the page, and its editor.
struct Field
{
    QWidget *widget;
    QWidget *editor;
};
using FieldMaker = std::function<Field(const QString &hint, QObject *owner)>;

Field labeledField(const QString &hint, QObject *owner, int lines)
{
    auto *controller = new TextController(owner);
    auto *field = new LabeledTextField(u"お客様名"_s, controller, {.maxLines = lines, .hint = hint});
    return {field, field->editor()};
}

} // namespace

Q_DECLARE_METATYPE(FieldMaker)

class TestTextComposition final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void hintHiddenWhileComposing_data();
    void hintHiddenWhileComposing();
    void compositionKeptWhenLeaving_data();
    void compositionKeptWhenLeaving();
    void compositionCopiedWithThePage_data();
    void compositionCopiedWithThePage();
    void closingCommitsTheComposition();
    void closingAPageWithAnswersAsks();

private:
    std::unique_ptr<GuiFixture> m_fixture;
};

void TestTextComposition::initTestCase()
{
    // What PolanicaApp installs for the program.
    TextComposition::install();
}

void TestTextComposition::init()
{
    m_fixture = std::make_unique<GuiFixture>();
}

void TestTextComposition::cleanup()
{
    m_fixture.reset();
}

void TestTextComposition::hintHiddenWhileComposing_data()
{
    QTest::addColumn<FieldMaker>("make");
    QTest::newRow("single-line field")
        << FieldMaker([](const QString &hint, QObject *owner) { return labeledField(hint, owner, 1); });
    QTest::newRow("multi-line field")
        << FieldMaker([](const QString &hint, QObject *owner) { return labeledField(hint, owner, 3); });
    QTest::newRow("lifestyle answer") << FieldMaker([](const QString &hint, QObject *) {
        auto *edit = new InputTextEdit(4);
        edit->setHint(hint);
        return Field{edit, edit};
    });
    QTest::newRow("search field") << FieldMaker([](const QString &hint, QObject *) {
        auto *edit = new QLineEdit;
        edit->setPlaceholderText(hint);
        return Field{edit, edit};
    });
}

void TestTextComposition::hintHiddenWhileComposing()
{
    QFETCH(FieldMaker, make);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    const Field field = make(kHint, &window);
    layout->addWidget(field.widget);
    // No caret, which blinks, in the pictures compared.
    field.editor->setFocusPolicy(Qt::NoFocus);
    window.resize(480, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The field as it looks with its hint, and as it would without one.
    const auto withoutHint = [&] {
        setHint(field.editor, QString());
        const QImage image = field.editor->grab().toImage();
        setHint(field.editor, kHint);
        return image;
    };
    const QImage empty = field.editor->grab().toImage();
    QVERIFY2(empty != withoutHint(), "the empty field shows its hint");

    compose(field.editor, kComposing);
    QCOMPARE(editorText(field.editor), QString()); // not the field's text yet
    QVERIFY2(field.editor->grab().toImage() == withoutHint(), "the hint is drawn over the text being composed");

    // Given up (the IME's Escape): the hint is back.
    compose(field.editor, QString());
    QCOMPARE(field.editor->grab().toImage(), empty);

    compose(field.editor, kComposing);
    commit(field.editor, u"山田"_s);
    QCOMPARE(editorText(field.editor), u"山田"_s);
    QVERIFY(field.editor->grab().toImage() == withoutHint());
}

void TestTextComposition::compositionKeptWhenLeaving_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("single-line, Tab to the next field") << 1 << false;
    QTest::newRow("multi-line, Tab to the next field") << 3 << false;
    QTest::newRow("single-line, a press on a button") << 1 << true;
    QTest::newRow("multi-line, a press on a button") << 3 << true;
}

void TestTextComposition::compositionKeptWhenLeaving()
{
    QFETCH(int, lines);
    QFETCH(bool, byMouse);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    const Field field = labeledField(kHint, &window, lines);
    auto *next = new QLineEdit;
    // A button that takes no focus, like the app bar's: only the press
    // tells that the user went elsewhere.
    auto *button = new QPushButton(u"次へ"_s);
    button->setFocusPolicy(Qt::NoFocus);
    QString textWhenPressed;
    connect(button, &QPushButton::pressed, &window, [&] { textWhenPressed = editorText(field.editor); });
    layout->addWidget(field.widget);
    layout->addWidget(next);
    layout->addWidget(button);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field.editor->setFocus();
    QTRY_VERIFY(field.editor->hasFocus());

    commit(field.editor, u"山田"_s);
    compose(field.editor, u"たろう"_s);
    if (byMouse) {
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(textWhenPressed, u"山田たろう"_s);
    } else {
        next->setFocus(Qt::TabFocusReason);
    }
    QCOMPARE(editorText(field.editor), u"山田たろう"_s);
    QCOMPARE(TextComposition::preedit(field.editor), QString());
    QCOMPARE(static_cast<LabeledTextField *>(field.widget)->controller()->text(), u"山田たろう"_s);
}

void TestTextComposition::compositionCopiedWithThePage_data()
{
    using PageMaker = std::function<QWidget *(HearingFormData &)>;
    using Stored = std::function<QString(const HearingFormData &)>;
    QTest::addColumn<PageMaker>("page");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("button");
    QTest::addColumn<Stored>("stored");
    QTest::newRow("basic information, name (single line)")
        << PageMaker([](HearingFormData &r) { return new BasicInfoScreen(r); }) << u"basic-name"_s
        << u"basic-next"_s << Stored([](const HearingFormData &r) { return r.customerName; });
    QTest::newRow("basic information, other family (multi-line)")
        << PageMaker([](HearingFormData &r) { return new BasicInfoScreen(r); }) << u"basic-other-family"_s
        << u"basic-save-draft"_s << Stored([](const HearingFormData &r) { return r.otherFamilyNotes; });
    QTest::newRow("wish note (multi-line)")
        << PageMaker([](HearingFormData &r) { return new HearingRequestScreen(r); }) << u"wish-layout-note"_s
        << u"wish-next"_s << Stored([](const HearingFormData &r) { return r.wishLayout; });
}

void TestTextComposition::compositionCopiedWithThePage()
{
    using PageMaker = std::function<QWidget *(HearingFormData &)>;
    using Stored = std::function<QString(const HearingFormData &)>;
    QFETCH(PageMaker, page);
    QFETCH(QString, field);
    QFETCH(QString, button);
    QFETCH(Stored, stored);
    HearingFormData &record = m_fixture->record();
    QWidget *shown = m_fixture->push(page(record));
    QWidget *editor = GuiTest::control(shown, field);
    QVERIFY(editor);
    editor->setFocus();
    QTRY_VERIFY(editor->hasFocus());
    compose(editor, u"やまだ"_s);

    // Pressed without the mouse or a change of focus (a screen reader's
    // press): the page itself commits what is composed before it copies.
    auto *pressed = shown->findChild<QPushButton *>(button);
    QVERIFY2(pressed, qPrintable(button));
    pressed->click();
    QVERIFY2(stored(record).contains(u"やまだ"_s), qPrintable(stored(record)));
}

void TestTextComposition::closingCommitsTheComposition()
{
    // The lifestyle page keeps every change as the machine's draft: text
    // being composed when the window closes is in that draft.
    HearingFormData &record = m_fixture->record();
    auto *page = m_fixture->push(new LifestyleIntroScreen(record));
    QTRY_VERIFY(page->findChild<QPlainTextEdit *>(u"lifestyle-opening"_s));
    auto *opening = page->findChild<QPlainTextEdit *>(u"lifestyle-opening"_s);
    opening->setFocus();
    QTRY_VERIFY(opening->hasFocus());
    commit(opening, u"家族と"_s);
    compose(opening, u"えいが"_s);

    QVERIFY(m_fixture->app().close());
    QCOMPARE(record.lifestyleReflection.opening, u"家族とえいが"_s);
    LifestyleDraftStore::waitForPendingWrites();
    QVERIFY(m_fixture->store().text(u"lifestyle_draft_v1:common:local"_s).contains(u"家族とえいが"_s));
}

void TestTextComposition::closingAPageWithAnswersAsks()
{
    // On a page whose answers no store has yet, the composed name is such an
    // answer: the close asks first, and the field keeps it.
    HearingFormData &record = m_fixture->record();
    QWidget *page = m_fixture->push(new BasicInfoScreen(record));
    QWidget *editor = GuiTest::control(page, u"basic-name"_s);
    editor->setFocus();
    QTRY_VERIFY(editor->hasFocus());
    compose(editor, u"やまだ"_s);

    QVERIFY(!m_fixture->app().close());
    QTRY_VERIFY(m_fixture->app().findChild<AppDialog *>(u"unsavedCloseDialog"_s));
    QCOMPARE(GuiTest::fieldText(page, u"basic-name"_s), u"やまだ"_s);
}

QTEST_MAIN(TestTextComposition)
#include "tst_text_composition.moc"
