#include "models/hearing_form_data.h"
#include "polanica_app.h"
#include "screens/basic_info_screen.h"
#include "services/preferences_store.h"
#include "support/app_window.h"
#include "support/gui_test_support.h"
#include "support/in_memory_preferences_store.h"
#include "widgets/labeled_text_field.h"
#include "widgets/navigation_stack.h"
#include "widgets/outline_dropdown_field.h"
#include "widgets/page_scaffold.h"
#include "widgets/text_controller.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>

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

    void multiLineFieldShowsItsLinesWhole_data();
    void multiLineFieldShowsItsLinesWhole();

private:
    BasicInfoScreen *openBasicInfo();

    std::unique_ptr<InMemoryPreferencesStore> m_store;
    std::unique_ptr<PolanicaApp> m_app;
    HearingFormData m_record;
};

void TestDesktopInput::init()
{
    m_store = std::make_unique<InMemoryPreferencesStore>();
    PreferencesStore::setInstance(m_store.get());
    m_record = HearingFormData();
    m_app = GuiTest::showApp();
    QVERIFY(QTest::qWaitForWindowExposed(m_app.get()));
}

void TestDesktopInput::cleanup()
{
    GuiTest::closeApp(m_app);
    PreferencesStore::setInstance(nullptr);
    m_store.reset();
}

BasicInfoScreen *TestDesktopInput::openBasicInfo()
{
    auto *page = new BasicInfoScreen(m_record);
    m_app->navigationStack()->push(page);
    GuiTest::flushEvents();
    return page;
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
    auto *home = qobject_cast<PageScaffold *>(m_app->navigationStack()->firstPage());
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

QTEST_MAIN(TestDesktopInput)
#include "tst_desktop_input.moc"
