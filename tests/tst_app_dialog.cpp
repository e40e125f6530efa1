/*
 * Drives the modal dialog with real mouse and key events in a 1280 by 720 window and checks the
 * result it reports, where it sits and where the focus goes. init() builds a new window before
 * each test function and data row, and cleanup() destroys it, so no window carries over. Where a
 * signal spy is used it is attached before the dialog opens, since it records only what is sent
 * while it exists. The last test works on its own navigation stack instead.
 */
#include "widgets/app_dialog.h"
#include "widgets/navigation_stack.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class TestAppDialog final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void actionClosesWithItsResult();
    void dismissal_data();
    void dismissal();
    void clickOnDialogItselfDoesNotDismiss();
    void coversWindowAndDeletesItself();
    void widthFollowsUnbrokenText();
    void tabStaysInsideDialog();
    void fieldTakesFocusAndPreviousFocusReturns();
    void answerSkipsClosedPage();

private:
    AppDialog *findDialog() const;
    QWidget *scrim() const;

    std::unique_ptr<QWidget> m_window;
    QLineEdit *m_pageField = nullptr;
};

void TestAppDialog::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(1280, 720);
    m_pageField = new QLineEdit(m_window.get());
    m_pageField->setObjectName(u"pageField"_s);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_pageField->setFocus();
}

void TestAppDialog::cleanup()
{
    m_window.reset();
}

AppDialog *TestAppDialog::findDialog() const
{
    return m_window->findChild<AppDialog *>(u"appDialog"_s);
}

QWidget *TestAppDialog::scrim() const
{
    return m_window->findChild<QWidget *>(u"dialogScrim"_s);
}

void TestAppDialog::actionClosesWithItsResult()
{
    auto *dialog = new AppDialog(m_pageField);
    dialog->setTitle(u"この端末の下書きを削除しますか？"_s);
    dialog->setMessage(u"この下書きの回答を削除します。保存済みの回答は残ります。"_s);
    dialog->addButton(u"残す"_s, AppDialog::ButtonKind::Text, 0);
    QPushButton *confirm = dialog->addButton(u"削除する"_s, AppDialog::ButtonKind::Filled, 1);
    // finished carries the result code as its first argument, so finished.first().first() below is
    // the number given to addButton(): 1 for this button, 0 for the other.
    QSignalSpy finished(dialog, &QDialog::finished);
    dialog->open();
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->title(), u"この端末の下書きを削除しますか？"_s);

    QTest::mouseClick(confirm, Qt::LeftButton);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), 1);
    QVERIFY(!dialog->isVisible());
}

// Crosses both ways of dismissing with both settings, so a block that covers Escape but not the
// veil, or the reverse, fails in a row of its own.
void TestAppDialog::dismissal_data()
{
    QTest::addColumn<bool>("dismissible");
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("scrim click, dismissible") << true << false;
    QTest::newRow("escape, dismissible") << true << true;
    QTest::newRow("scrim click, not dismissible") << false << false;
    QTest::newRow("escape, not dismissible") << false << true;
}

void TestAppDialog::dismissal()
{
    QFETCH(bool, dismissible);
    QFETCH(bool, byEscape);
    auto *dialog = new AppDialog(m_pageField);
    dialog->setTitle(u"一時保存しました"_s);
    dialog->addButton(u"出力しない"_s, AppDialog::ButtonKind::Text, 0);
    dialog->setDismissible(dismissible);
    QSignalSpy finished(dialog, &QDialog::finished);
    dialog->open();

    if (byEscape) {
        // Sent to whichever widget holds the focus, as a real key press would be, so it also shows
        // that Escape gets from there to the dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else {
        QWidget *veil = scrim();
        QVERIFY(veil);
        QVERIFY(veil->isVisible());
        // The top-left corner lies outside the centred dialog.
        QVERIFY(!dialog->geometry().contains(QPoint(5, 5)));
        QTest::mouseClick(veil, Qt::LeftButton, {}, QPoint(5, 5));
    }

    if (dismissible) {
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toInt(), AppDialog::kDismissed);
    } else {
        QCOMPARE(finished.size(), 0);
        QVERIFY(dialog->isVisible());
        // Not being dismissible blocks only the user's ways out tried here: done() in code still
        // closes the dialog and sends finished once.
        dialog->done(0);
        QCOMPARE(finished.size(), 1);
    }
}

void TestAppDialog::clickOnDialogItselfDoesNotDismiss()
{
    auto *dialog = new AppDialog(m_pageField);
    dialog->setTitle(u"続きから入力"_s);
    dialog->setMessage(u"本文"_s);
    QSignalSpy finished(dialog, &QDialog::finished);
    dialog->open();
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(dialog->width() / 2, 10));
    QTest::mouseClick(dialog->findChild<QWidget *>(u"dialogMessage"_s), Qt::LeftButton);
    QCOMPARE(finished.size(), 0);
    QVERIFY(dialog->isVisible());
}

void TestAppDialog::coversWindowAndDeletesItself()
{
    auto *dialog = new AppDialog(m_pageField);
    dialog->setTitle(u"候補を選択"_s);
    dialog->setDialogWidth(420);
    dialog->addButton(u"キャンセル"_s, AppDialog::ButtonKind::Text, 0);
    const QPointer<AppDialog> guard = dialog;
    dialog->open();
    QWidget *veil = scrim();
    QCOMPARE(veil->geometry(), m_window->rect());
    QCOMPARE(dialog->width(), 420);
    // In window coordinates: 420 wide in 1280 leaves 430 on each side, and both centres come out
    // at x 639.
    QCOMPARE(dialog->geometry().center().x(), m_window->rect().center().x());

    m_window->resize(1000, 600);
    // Read straight after the resize with no wait, so the veil and the dialog must follow the
    // window at once.
    QCOMPARE(veil->geometry(), m_window->rect());
    QCOMPARE(dialog->geometry().center().x(), m_window->rect().center().x());

    dialog->done(0);
    // The veil has to be hidden by the time done() returns, while the deletion may come later from
    // the event loop, hence the wait on the next line.
    QVERIFY(!veil->isVisible());
    QTRY_VERIFY(guard.isNull());
    QVERIFY(!scrim());
}

void TestAppDialog::widthFollowsUnbrokenText()
{
    // A message that fits in the widest dialog stays on one line.
    auto *dialog = new AppDialog(m_pageField);
    dialog->setTitle(u"この端末の下書きを削除しますか？"_s);
    dialog->setMessage(u"この下書きの回答を削除します。保存済みの回答は残ります。"_s);
    dialog->addButton(u"残す"_s, AppDialog::ButtonKind::Text, 0);
    dialog->open();
    auto *message = dialog->findChild<QLabel *>(u"dialogMessage"_s);
    QVERIFY(dialog->width() > 280);
    QVERIFY(dialog->width() <= 560);
    // With no limit on the width nothing wraps, so this is the height of a single line, used as
    // the unit for the long message further down.
    const int oneLine = message->heightForWidth(QWIDGETSIZE_MAX);
    QCOMPARE(message->height(), oneLine);

    // A short one keeps the narrowest width; a long one wraps at the widest.
    auto *narrow = new AppDialog(m_pageField);
    narrow->setMessage(u"OK"_s);
    narrow->open();
    QCOMPARE(narrow->width(), 280);
    // A long one keeps the lines it has at the widest, balanced in a
    // narrower box: its last line is as full as the others.
    auto *wide = new AppDialog(m_pageField);
    const QString text(200, u'あ');
    wide->setMessage(text);
    wide->open();
    auto *wrapped = wide->findChild<QLabel *>(u"dialogMessage"_s);
    QVERIFY(wide->width() < 560);
    // 560 is the widest dialog and 48 of it is not available to the text, so wrapping at 512 gives
    // the smallest number of lines. The narrower box must not need more.
    QCOMPARE(wrapped->height(), wrapped->heightForWidth(560 - 48));
    QVERIFY(wrapped->height() > 2 * oneLine);
    const QFontMetrics metrics = wrapped->fontMetrics();
    const int lines = wrapped->height() / metrics.lineSpacing();
    const int perLine = wrapped->width() / metrics.horizontalAdvance(u'あ');
    // The last line holds what the full lines leave over. With 34 characters a line and 6 lines it
    // has 200 - 5 * 34 = 30, more than 17, and passes; with 39 a line it would have 5 and fail
    // against 19.
    QVERIFY2(text.size() - (lines - 1) * perLine > perLine / 2, qPrintable(u"%1 lines of %2"_s.arg(lines).arg(perLine)));
}

void TestAppDialog::tabStaysInsideDialog()
{
    auto *dialog = new AppDialog(m_pageField);
    dialog->setTitle(u"続きから入力"_s);
    QPushButton *cancel = dialog->addButton(u"キャンセル"_s, AppDialog::ButtonKind::Text, 0);
    QPushButton *resume = dialog->addButton(u"再開"_s, AppDialog::ButtonKind::Filled, 1);
    dialog->open();
    QVERIFY(!m_pageField->hasFocus());
    QSet<QWidget *> reached;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QVERIFY2(dialog->isAncestorOf(focus), qPrintable(focus->objectName()));
        reached.insert(focus);
    }
    QVERIFY(reached.contains(cancel));
    QVERIFY(reached.contains(resume));
}

void TestAppDialog::fieldTakesFocusAndPreviousFocusReturns()
{
    auto *dialog = new AppDialog(m_pageField);
    auto *field = new QLineEdit;
    dialog->setContentWidget(field);
    dialog->open();
    QVERIFY(field->hasFocus());
    dialog->done(AppDialog::kDismissed);
    QVERIFY(m_pageField->hasFocus());
}

void TestAppDialog::answerSkipsClosedPage()
{
    NavigationStack stack;
    stack.setFirstPage(new QWidget);
    auto *page = new QWidget;
    stack.push(page);
    stack.resize(800, 600);
    stack.show();

    bool answered = false;
    // The page is passed both as the first argument and just before the callback. The callback
    // writes to a local of this test through a reference, so it must run before the test ends or
    // not at all.
    AppDialog *dialog = AppDialog::showMessage(page, u"入力エラー"_s, u"電話番号の下4桁を入力してください"_s,
                                               {{u"OK"_s, AppDialog::ButtonKind::Filled, 1}}, true, page,
                                               [&answered](int) { answered = true; });
    QVERIFY(dialog->isVisible());
    // Closing the page while its dialog is still up is the case under test: done(1) must then end
    // the dialog without running the callback.
    stack.closeTop();
    dialog->done(1);
    QVERIFY(!answered);

    bool answeredOnFirst = false;
    AppDialog *second = AppDialog::showMessage(stack.firstPage(), u"入力エラー"_s, u"本文"_s,
                                               {{u"OK"_s, AppDialog::ButtonKind::Filled, 1}}, true,
                                               stack.firstPage(), [&answeredOnFirst](int result) {
                                                   answeredOnFirst = result == 1;
                                               });
    // The second dialog was given one button, so the search without a name finds it. Comparing the
    // result with 1 shows that the callback gets the button's code, not just that it ran.
    QTest::mouseClick(second->findChild<QPushButton *>(), Qt::LeftButton);
    QVERIFY(answeredOnFirst);
}

QTEST_MAIN(TestAppDialog)
#include "tst_app_dialog.moc"
