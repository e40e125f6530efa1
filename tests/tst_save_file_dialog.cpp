/*
 * Asks the service returned by FileDialogService::current() for a save path, finds the QFileDialog
 * it puts up, drives that dialog by code and watches what the callback delivers. The dialog and
 * the answer come through the event loop, so both are waited for with QTRY macros. Each request
 * carries a context object, whose life decides whether the callback may still run.
 */
#include "services/file_dialog_service.h"
#include "support/gui_test_support.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using GuiTest::openFileDialog;

// The save dialog of the application's file dialog service.
class TestSaveFileDialog final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void suggestsNameAndFilterAndCancels();
    void returnsThePathAsChosen();
    void goneContextGetsNoAnswer();
};

void TestSaveFileDialog::suggestsNameAndFilterAndCancels()
{
    QVERIFY(FileDialogService::current());
    // The outer optional is empty until the callback runs; the inner one is empty when the user
    // cancelled.
    std::optional<std::optional<QString>> answer;
    QObject context;
    FileDialogService::current()->getSaveFileName(u"ソラミネ_山田_20260307.pdf"_s, {u"PDF"_s, {u"pdf"_s}}, &context,
                                                  [&answer](std::optional<QString> path) { answer = path; });
    QFileDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = openFileDialog()));
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog->nameFilters(), QStringList{u"PDF (*.pdf)"_s});
    QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).fileName(), u"ソラミネ_山田_20260307.pdf"_s);
    // Nothing is answered before the user decides.
    QCoreApplication::processEvents();
    QVERIFY(!answer);
    dialog->reject();
    QTRY_VERIFY(answer.has_value());
    QCOMPARE(*answer, std::nullopt);
}

void TestSaveFileDialog::returnsThePathAsChosen()
{
    QTemporaryDir dir;
    // No extension is added to what the user typed.
    const QString path = dir.filePath(u"控え"_s);
    std::optional<std::optional<QString>> answer;
    QObject context;
    FileDialogService::current()->getSaveFileName(u"a.pdf"_s, {u"PDF"_s, {u"pdf"_s}}, &context,
                                                  [&answer](std::optional<QString> chosen) { answer = chosen; });
    QFileDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = openFileDialog()));
    dialog->setDirectory(dir.path());
    dialog->selectFile(path);
    // accept() is protected in QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(dialog, "accept");
    QTRY_VERIFY(answer.has_value());
    QVERIFY(answer->has_value());
    QCOMPARE(QFileInfo(**answer).absoluteFilePath(), QFileInfo(path).absoluteFilePath());
    // The dialog reported once: closing it gave no second answer.
    answer.reset();
    QCoreApplication::processEvents();
    QVERIFY(!answer);
}

void TestSaveFileDialog::goneContextGetsNoAnswer()
{
    bool answered = false;
    auto context = std::make_unique<QObject>();
    FileDialogService::current()->getSaveFileName(u"a.pdf"_s, {u"PDF"_s, {u"pdf"_s}}, context.get(),
                                                  [&answered](std::optional<QString>) { answered = true; });
    QFileDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = openFileDialog()));
    // The context dies while the dialog is still open, so the answer that reject() causes has no
    // receiver left.
    context.reset();
    dialog->reject();
    // Waiting until the dialog is gone gives a wrong callback its chance to run before the flag is
    // read.
    QTRY_VERIFY(!openFileDialog());
    QVERIFY(!answered);
}

QTEST_MAIN(TestSaveFileDialog)
#include "tst_save_file_dialog.moc"
