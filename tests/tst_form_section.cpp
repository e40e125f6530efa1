#include "support/gui_fixture.h"
#include "theme/app_theme.h"
#include "widgets/checkbox_list_tile.h"
#include "widgets/chip_button.h"
#include "widgets/form_section.h"
#include "widgets/radio_list_tile.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The members a page's form would hold.
struct Form
{
    QString name;
    QString unit;
    QString kind;
    bool garage = false;
    QStringList rooms;
};

} // namespace

// The bindings of FormSection on their own: a control writes its member and
// says so; refresh brings controls in line with members it did not write and
// leaves the others alone; rows that follow a rule take no room while hidden.
class TestFormSection final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void controlsWriteTheirMembers();
    void refreshSetsOnlyWhatDiffers();
    void hiddenRowsTakeNoRoom();
    void attachmentsFollowTheirMember();
    void chipsFollowTheirMembers();

private:
    std::unique_ptr<QWidget> m_window;
    FormSection *m_section = nullptr;
    Form m_form;
    int m_choicesAsked = 0;
    int m_picked = 0;
};

void TestFormSection::initTestCase()
{
    QVERIFY(AppTheme::registerAssets(QString::fromUtf8(POLANICA_TEST_ASSETS_DIR)));
}

void TestFormSection::init()
{
    m_form = {};
    m_choicesAsked = 0;
    m_picked = 0;
    m_window = std::make_unique<QWidget>();
    m_window->resize(600, 800);
    // Its own height, as in a page's column: rows are not stretched.
    auto *column = new QVBoxLayout(m_window.get());
    m_section = new FormSection;
    column->addWidget(m_section);
    column->addStretch(1);
    m_section->text(u"name"_s, u"お名前"_s, &m_form.name);
    m_section->radioRow(u"unit"_s, {u"㎡"_s, u"坪"_s}, &m_form.unit);
    m_section->dropdown(u"kind"_s, u"種類"_s, &m_form.kind,
                        [this] {
                            ++m_choicesAsked;
                            return Choices::plain({u"新築"_s, u"建替え"_s});
                        },
                        [this] { ++m_picked; });
    m_section->checkbox(u"garage"_s, u"車庫"_s, QString(), [this] { return m_form.garage; },
                        [this](bool on) { m_form.garage = on; });
    m_section->checkGroup(u"rooms"_s, {u"書斎"_s, u"和室"_s},
                          [this](const QString &room) { return m_form.rooms.contains(room); },
                          [this](const QString &room, bool on) {
                              m_form.rooms.removeAll(room);
                              if (on)
                                  m_form.rooms.append(room);
                          });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestFormSection::cleanup()
{
    m_window.reset();
}

void TestFormSection::controlsWriteTheirMembers()
{
    QSignalSpy edited(m_section, &FormSection::edited);
    GuiTest::typeInto(m_section, u"name"_s, u"山田"_s);
    QCOMPARE(m_form.name, u"山田"_s);
    GuiTest::click(m_section, u"unit-1"_s);
    QCOMPARE(m_form.unit, u"坪"_s);
    GuiTest::pick(m_section, u"kind"_s, u"建替え"_s);
    QCOMPARE(m_form.kind, u"建替え"_s);
    QCOMPARE(m_picked, 1); // after the member was written
    GuiTest::click(m_section, u"garage"_s);
    QVERIFY(m_form.garage);
    GuiTest::click(m_section, u"rooms-1"_s);
    GuiTest::click(m_section, u"rooms-0"_s);
    QCOMPARE(m_form.rooms, (QStringList{u"和室"_s, u"書斎"_s}));
    QVERIFY(edited.count() >= 6);
}

void TestFormSection::refreshSetsOnlyWhatDiffers()
{
    // A field being typed in keeps its cursor when its member already holds its text.
    GuiTest::typeInto(m_section, u"name"_s, u"山田太郎"_s);
    auto *editor = qobject_cast<QLineEdit *>(GuiTest::control(m_section, u"name"_s));
    QVERIFY(editor);
    editor->setCursorPosition(2);
    const int asked = m_choicesAsked;
    m_section->refresh();
    QCOMPARE(editor->cursorPosition(), 2);
    QCOMPARE(m_choicesAsked, asked + 1); // choices are asked again on every refresh

    // Members changed elsewhere (a rule of the form) reach their controls.
    m_form.name = u"佐藤"_s;
    m_form.unit = u"㎡"_s;
    m_form.kind = u"新築"_s;
    m_form.garage = true;
    m_form.rooms = {u"和室"_s};
    QSignalSpy edited(m_section, &FormSection::edited);
    m_section->refresh();
    QCOMPARE(GuiTest::fieldText(m_section, u"name"_s), u"佐藤"_s);
    QVERIFY(m_section->findChild<RadioListTile *>(u"unit-0"_s)->isChecked());
    QCOMPARE(GuiTest::fieldText(m_section, u"kind"_s), u"新築"_s);
    QVERIFY(m_section->findChild<CheckboxListTile *>(u"garage"_s)->isChecked());
    QVERIFY(!m_section->findChild<QWidget *>(u"rooms-0"_s)->property("checked").toBool());
    QVERIFY(m_section->findChild<QWidget *>(u"rooms-1"_s)->property("checked").toBool());
    // Setting controls from members is no edit.
    QCOMPARE(edited.count(), 0);
    QCOMPARE(m_form.name, u"佐藤"_s);
}

void TestFormSection::hiddenRowsTakeNoRoom()
{
    bool shown = true;
    QLabel *note = m_section->line(u"note"_s, u"補足"_s, AppTypography::bodyMedium);
    m_section->showWhen(note, [&shown] { return shown; });
    m_section->line(u"last"_s, u"最後"_s, AppTypography::bodyMedium);
    auto *last = m_section->findChild<QLabel *>(u"last"_s);
    GuiTest::flushEvents();
    const int lastWhenShown = last->y();
    const int heightWhenShown = m_section->height();
    shown = false;
    m_section->refresh();
    GuiTest::flushEvents();
    QVERIFY(note->isHidden());
    // The row and the gap above it both go.
    QCOMPARE(lastWhenShown - last->y(), note->height() + FormSection::kFieldGap);
    QCOMPARE(heightWhenShown - m_section->height(), note->height() + FormSection::kFieldGap);
    shown = true;
    m_section->refresh();
    GuiTest::flushEvents();
    QCOMPARE(last->y(), lastWhenShown);
}

void TestFormSection::attachmentsFollowTheirMember()
{
    QStringList files{u"C:/a/測量図.pdf"_s, u"C:/a/公図.png"_s};
    AttachmentList *list = m_section->attachments(u"files"_s, AttachmentList::RemoveButton::Text,
                                                  [&files] { return files; },
                                                  [&files](int index) { files.removeAt(index); });
    m_section->refresh();
    QCOMPARE(list->paths(), files);
    // A remove button takes its row out of the member, and that is an edit.
    QSignalSpy edited(m_section, &FormSection::edited);
    Q_EMIT list->removeRequested(0);
    QCOMPARE(files, QStringList{u"C:/a/公図.png"_s});
    QCOMPARE(edited.count(), 1);
    m_section->refresh();
    QCOMPARE(list->paths(), files);
}


void TestFormSection::chipsFollowTheirMembers()
{
    QStringList companions{u"家族"_s};
    QString person = u"ご本人"_s;
    int chosen = 0;
    m_section->filterChips(
            u"with-"_s, {u"家族"_s, u"友人"_s}, [&companions](const QString &c) { return companions.contains(c); },
            [&companions](const QString &c) {
                if (!companions.removeOne(c))
                    companions.append(c);
            });
    m_section->choiceChips(u"who-"_s, {u"ご本人"_s, u"家族"_s}, [&person] { return person; },
                           [&person, &chosen](const QString &c) {
                               person = c;
                               ++chosen;
                           });
    GuiTest::flushEvents();
    const auto chip = [this](const QString &name) { return m_section->findChild<ChipButton *>(name); };
    // Built from the members.
    QVERIFY(chip(u"with-家族"_s)->isChecked());
    QVERIFY(!chip(u"with-友人"_s)->isChecked());
    QVERIFY(chip(u"who-ご本人"_s)->isChecked());

    // A click goes to its callback and is an edit.
    QSignalSpy edited(m_section, &FormSection::edited);
    GuiTest::click(m_section, u"with-友人"_s);
    QCOMPARE(companions, (QStringList{u"家族"_s, u"友人"_s}));
    GuiTest::click(m_section, u"who-家族"_s);
    QCOMPARE(person, u"家族"_s);
    // The chosen chip stays chosen, and its click is a choice too.
    GuiTest::click(m_section, u"who-家族"_s);
    QVERIFY(chip(u"who-家族"_s)->isChecked());
    QCOMPARE(chosen, 2);
    QCOMPARE(edited.count(), 3);

    // Members changed elsewhere reach the chips on refresh, and that is no edit.
    companions = {u"友人"_s};
    person.clear();
    m_section->refresh();
    QVERIFY(!chip(u"with-家族"_s)->isChecked());
    QVERIFY(chip(u"with-友人"_s)->isChecked());
    QVERIFY(!chip(u"who-ご本人"_s)->isChecked());
    QVERIFY(!chip(u"who-家族"_s)->isChecked());
    QCOMPARE(edited.count(), 3);
}

QTEST_MAIN(TestFormSection)
#include "tst_form_section.moc"
