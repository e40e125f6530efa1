#pragma once

#include "app_window.h"
#include "fake_clock.h"
#include "fake_file_dialog_service.h"
#include "fake_file_opener.h"
#include "gui_test_support.h"
#include "in_memory_preferences_store.h"
#include "models/hearing_form_data.h"
#include "services/draft_hearing_storage.h"
#include "services/file_dialog_service.h"
#include "services/file_opener.h"
#include "services/preferences_store.h"
#include "widgets/labeled_text_field.h"
#include "widgets/navigation_stack.h"
#include "widgets/outline_dropdown_field.h"
#include "widgets/text_controller.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <list>
#include <memory>

// What a GUI test of the pages starts from: its own preferences store, a
// clock that stands still, file dialogs that answer as told, an opener that
// only records the files it is given, and the
// application window at 1280 x 720. Open it in init(), close it in cleanup().
class GuiFixture final
{
public:
    explicit GuiFixture(const LocalDateTime &now = LocalDateTime(QDate(2025, 3, 7), 10, 15))
        : m_clock(now)
    {
        PreferencesStore::setInstance(&m_store);
        FileDialogService::setCurrent(&m_dialogs);
        FileOpener::setCurrent(&m_opener);
        m_app = GuiTest::showApp();
        (void)QTest::qWaitForWindowExposed(m_app.get());
    }
    ~GuiFixture()
    {
        GuiTest::closeApp(m_app);
        FileOpener::setCurrent(nullptr);
        FileDialogService::setCurrent(nullptr);
        PreferencesStore::setInstance(nullptr);
    }
    Q_DISABLE_COPY_MOVE(GuiFixture)

    PolanicaApp &app() { return *m_app; }
    NavigationStack *stack() const { return m_app->navigationStack(); }
    InMemoryPreferencesStore &store() { return m_store; }
    FakeFileDialogService &dialogs() { return m_dialogs; }
    FakeFileOpener &opener() { return m_opener; }
    FakeClock &clock() { return m_clock; }

    // A record that lives as long as the fixture (pages hold it by reference).
    HearingFormData &record(const HearingFormData &from = {}) { return m_records.emplace_back(from); }

    // Pushes `page` and lets it settle.
    template<typename Page>
    Page *push(Page *page)
    {
        stack()->push(page);
        GuiTest::flushEvents();
        return page;
    }

private:
    InMemoryPreferencesStore m_store;
    FakeClock m_clock;
    FakeFileDialogService m_dialogs;
    FakeFileOpener m_opener;
    std::list<HearingFormData> m_records;
    std::unique_ptr<PolanicaApp> m_app;
};

namespace GuiTest {

// The field named `name` on `page`: its editor, or the dropdown's list box.
inline QWidget *control(QWidget *page, const QString &name)
{
    if (auto *text = page->findChild<LabeledTextField *>(name))
        return text->editor();
    if (auto *list = page->findChild<OutlineDropdownField *>(name))
        return list->comboBox();
    return page->findChild<QWidget *>(name);
}

// The text of the field `name`, or what its dropdown shows.
inline QString fieldText(QWidget *page, const QString &name)
{
    if (auto *text = page->findChild<LabeledTextField *>(name))
        return text->controller()->text();
    if (auto *list = page->findChild<OutlineDropdownField *>(name))
        return list->comboBox()->currentText();
    return QStringLiteral("<no field %1>").arg(name);
}

// Focuses the field `name` and types `text` at the end of what it holds, as
// the user would.
inline void typeInto(QWidget *page, const QString &name, const QString &text)
{
    QWidget *editor = control(page, name);
    QVERIFY2(editor, qPrintable(name));
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    typeText(editor, text);
}

// Selects all of the field `name` and deletes it by keys.
inline void clearField(QWidget *page, const QString &name)
{
    QWidget *editor = control(page, name);
    QVERIFY2(editor, qPrintable(name));
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
}

// Opens the dropdown `name` and clicks the entry shown as `text`.
inline void pick(QWidget *page, const QString &name, const QString &text)
{
    auto *field = page->findChild<OutlineDropdownField *>(name);
    QVERIFY2(field, qPrintable(name));
    QComboBox *combo = field->comboBox();
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    QTRY_VERIFY(view->isVisible());
    const QRect entry = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, entry.center());
    QTRY_VERIFY(!view->isVisible());
}

// Clicks the shown widget `name` in its middle.
inline void click(QWidget *page, const QString &name)
{
    auto *widget = page->findChild<QWidget *>(name);
    QVERIFY2(widget, qPrintable(name));
    QVERIFY2(widget->isVisible(), qPrintable(name));
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Clicks the button `name` on the page on top, once it is enabled, and waits
// for a page of the class `next` on top.
inline void goTo(GuiFixture &fixture, const QString &name, const char *next)
{
    QWidget *page = fixture.stack()->topPage();
    auto *button = page->findChild<QPushButton *>(name);
    QVERIFY2(button, qPrintable(name));
    QTRY_VERIFY2(button->isEnabled(), qPrintable(name));
    click(page, name);
    QTRY_COMPARE(QByteArray(fixture.stack()->topPage()->metaObject()->className()), QByteArray(next));
    flushEvents();
}

// The page's draft button saves a telephone draft under `step` and goes
// home; the draft flow's other outcomes are the flow's own tests'.
inline void checkDraftSavedUnder(GuiFixture &fixture, QWidget *page, const QString &prefix, const QString &step)
{
    click(page, prefix + QStringLiteral("-save-draft"));
    AppDialog *prompt = waitForDialog(&fixture.app(), QStringLiteral("一時保存しました"));
    QVERIFY(prompt);
    // Behind the question only the pressed button turns its spinner.
    if (auto *next = page->findChild<QPushButton *>(prefix + QStringLiteral("-next"))) {
        QVERIFY(!next->text().isEmpty());
        for (const QWidget *child : next->findChildren<QWidget *>())
            QVERIFY2(!child->isVisible(), "a spinner turns on the next-page button");
    }
    const QString stored = fixture.store().text(DraftHearingStorage::kStorageKey.toString());
    QVERIFY2(stored.contains(QStringLiteral("\"step\":\"%1\"").arg(step)), qPrintable(stored));
    QVERIFY(answer(prompt, QStringLiteral("出力しない")));
    QTRY_COMPARE(fixture.stack()->depth(), 1);
}

} // namespace GuiTest
