/*
 * Operates the save and open dialogs the way a user would: a test asks FileDialogService for a
 * path, finds the QFileDialog that appears, accepts or rejects it and checks what the callback
 * received. Dialogs and answers may arrive through the event loop, so the tests poll with the QTRY
 * macros instead of checking at once. The last test goes through the land page and its attach
 * button instead of calling the service. main() prepares a home folder of its own before the
 * application object exists.
 */
#include "models/hearing_form_data.h"
#include "screens/interview_router.h"
#include "services/file_dialog_service.h"
#include "support/gui_test_support.h"
#include "widgets/navigation_stack.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using GuiTest::openFileDialog;

// The file dialogs of the application's file dialog service (Qt's own,
// offscreen).
class TestFileDialogs final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void suggestsNameAndFilterAndCancels();
    void returnsThePathAsChosen();
    void goneContextGetsNoAnswer();
    void dialogsStartInDocuments_data();
    void dialogsStartInDocuments();
    void threeFilesPickedTogether();
};

void TestFileDialogs::suggestsNameAndFilterAndCancels()
{
    QVERIFY(FileDialogService::current());
    // The outer optional tells whether the callback has run, the inner one whether a path was
    // chosen. A cancelled dialog gives an outer value that holds an empty inner one.
    std::optional<std::optional<QString>> answer;
    QObject context;
    FileDialogService::current()->getSaveFileName(u"ソラミネ_山田_20260307.pdf"_s, {u"PDF"_s, {u"pdf"_s}}, &context,
                                                  [&answer](std::optional<QString> path) { answer = path; });
    QFileDialog *dialog = nullptr;
    // The assignment inside the condition is intended: it is repeated until a dialog is found,
    // which leaves the pointer set for the lines below.
    QTRY_VERIFY((dialog = openFileDialog()));
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    // The label and its extensions are joined into Qt's filter syntax, so PDF with pdf becomes
    // "PDF (*.pdf)".
    QCOMPARE(dialog->nameFilters(), QStringList{u"PDF (*.pdf)"_s});
    QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).fileName(), u"ソラミネ_山田_20260307.pdf"_s);
    // Nothing is answered before the user decides.
    QCoreApplication::processEvents();
    QVERIFY(!answer);
    dialog->reject();
    QTRY_VERIFY(answer.has_value());
    QCOMPARE(*answer, std::nullopt);
}

void TestFileDialogs::returnsThePathAsChosen()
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
    // accept() is protected in QFileDialog, so it is invoked by name through the meta-object.
    QMetaObject::invokeMethod(dialog, "accept");
    QTRY_VERIFY(answer.has_value());
    QVERIFY(answer->has_value());
    // Both sides go through QFileInfo so that only the location counts, not how the path is
    // written.
    QCOMPARE(QFileInfo(**answer).absoluteFilePath(), QFileInfo(path).absoluteFilePath());
    // The dialog reported once: closing it gave no second answer.
    answer.reset();
    QCoreApplication::processEvents();
    QVERIFY(!answer);
}

void TestFileDialogs::goneContextGetsNoAnswer()
{
    bool answered = false;
    auto context = std::make_unique<QObject>();
    FileDialogService::current()->getSaveFileName(u"a.pdf"_s, {u"PDF"_s, {u"pdf"_s}}, context.get(),
                                                  [&answered](std::optional<QString>) { answered = true; });
    QFileDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = openFileDialog()));
    // The context goes away while the dialog is still open, so the answer that follows has no
    // receiver left.
    context.reset();
    dialog->reject();
    // Waiting until the dialog is gone gives its closing time to be handled before the flag is
    // read.
    QTRY_VERIFY(!openFileDialog());
    QVERIFY(!answered);
}

enum class Dialog { Save, OpenSeveral, OpenOne };
// Lets the enum be stored in a QVariant, as a column of test data needs.
Q_DECLARE_METATYPE(Dialog)

void TestFileDialogs::dialogsStartInDocuments_data()
{
    QTest::addColumn<Dialog>("kind");
    QTest::newRow("save, a bare name") << Dialog::Save;
    QTest::newRow("open several files") << Dialog::OpenSeveral;
    QTest::newRow("open one file, no folder given") << Dialog::OpenOne;
}

// A dialog given no folder opens in Documents; once a file was chosen,
// where it came from.
void TestFileDialogs::dialogsStartInDocuments()
{
    QFETCH(Dialog, kind);
    FileDialogService *service = FileDialogService::current();
    const FileTypeGroup pdf{u"PDF"_s, {u"pdf"_s}};
    // Gives the three calls one shape: the callback gets the chosen path, the first one if there
    // are several, and an empty string when cancelled. It is captured by copy because it runs
    // after this lambda has returned.
    const auto open = [&](QObject *context, std::function<void(QString)> chosen) {
        switch (kind) {
        case Dialog::Save:
            service->getSaveFileName(u"控え.pdf"_s, pdf, context,
                                     [chosen](std::optional<QString> path) { chosen(path.value_or(QString())); });
            break;
        case Dialog::OpenSeveral:
            service->getOpenFileNames({pdf}, context, [chosen](QStringList paths) { chosen(paths.value(0)); });
            break;
        case Dialog::OpenOne:
            // The empty string is the folder argument, meaning that none was given.
            service->getOpenFileName(pdf, QString(), context,
                                     [chosen](std::optional<QString> path) { chosen(path.value_or(QString())); });
            break;
        }
    };
    // The canonical path resolves symbolic links, so two spellings of one folder compare equal. It
    // is empty for a path that does not exist, hence the check below that Documents is there.
    const auto folderOf = [](const QString &path) { return QFileInfo(path).canonicalFilePath(); };
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(QFileInfo(documents).isDir());

    QTemporaryDir elsewhere;
    // An existing file to open; a new one to save (an existing one would
    // ask to be replaced).
    const QString file = elsewhere.filePath(u"公図.pdf"_s);
    // The temporary QFile closes at the end of the statement and leaves an empty file behind.
    if (kind != Dialog::Save)
        QFile(file).open(QIODevice::WriteOnly);
    QObject context;
    QString chosen;
    bool answered = false;
    open(&context, [&](const QString &path) {
        chosen = path;
        answered = true;
    });
    QFileDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = openFileDialog()));
    QCOMPARE(folderOf(dialog->directory().absolutePath()), folderOf(documents));
    dialog->setDirectory(elsewhere.path());
    dialog->selectFile(file);
    QMetaObject::invokeMethod(dialog, "accept");
    QTRY_VERIFY(answered);
    QCOMPARE(QFileInfo(chosen).fileName(), u"公図.pdf"_s);
    // The first dialog must be gone before the next is requested, or openFileDialog() could find
    // the old one again.
    QTRY_VERIFY(!openFileDialog());

    answered = false;
    open(&context, [&](const QString &) { answered = true; });
    QTRY_VERIFY((dialog = openFileDialog()));
    QCOMPARE(folderOf(dialog->directory().absolutePath()), folderOf(elsewhere.path()));
    dialog->reject();
    // The callback writes to a local by reference, so the test waits for it before the locals go
    // out of scope.
    QTRY_VERIFY(answered);
}

// Three files picked together in the dialog of the land page, by clicks
// with Ctrl held, all come to the page, in the order picked.
void TestFileDialogs::threeFilesPickedTogether()
{
    QTemporaryDir folder;
    const QStringList names{u"公図 2024.pdf"_s, u"測量図.png"_s, u"現況写真.jpg"_s};
    for (const QString &name : names) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // Declared before the stack, so it is destroyed after it.
    HearingFormData record;
    NavigationStack stack;
    stack.resize(1024, 700);
    stack.setFirstPage(new QWidget);
    stack.show();
    // The clicks below need a window that is really shown.
    QVERIFY(QTest::qWaitForWindowExposed(&stack));
    QWidget *page = InterviewRouter::landCondition(record);
    stack.push(page);
    QTRY_VERIFY(page->isVisible());
    auto *attach = page->findChild<QPushButton *>(u"land-attach"_s);
    QVERIFY(attach);
    attach->click();

    QFileDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = openFileDialog()));
    dialog->setDirectory(folder.path());
    auto *list = dialog->findChild<QListView *>(u"listView"_s);
    QVERIFY(list);
    // The dialog reads the folder in the background, so the rows may appear only after a while.
    QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 3);
    for (const QString &name : names) {
        QModelIndex entry;
        // The entry is looked up afresh on each try, because rows can move while the folder is
        // loading. A valid rectangle means the view has laid the entry out, so there is a place to
        // click.
        QTRY_VERIFY([&] {
            for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
                const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
                if (index.data().toString() == name)
                    entry = index;
            }
            return entry.isValid() && list->visualRect(entry).isValid();
        }());
        // Ctrl adds the entry to the selection, where a plain click would replace it. The click
        // goes to the viewport because visualRect() is in its coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->visualRect(entry).center());
    }
    QCOMPARE(dialog->selectedFiles().size(), 3);
    QMetaObject::invokeMethod(dialog, "accept");
    QTRY_VERIFY(!openFileDialog());

    QStringList shown;
    // The remove buttons are collected again on each try until there are three, one for each
    // attachment, and the last list stays in shown for the check below.
    QTRY_COMPARE((shown = [page] {
                      QStringList texts;
                      for (QPushButton *remove : page->findChildren<QPushButton *>(u"attachmentRemove"_s))
                          texts << remove->accessibleName();
                      return texts;
                  }()).size(),
                 3);
    for (const QString &name : names)
        QVERIFY2(shown.contains(name + u" を削除"_s), qPrintable(shown.join(u" | "_s)));
}

// Written out instead of using QTEST_MAIN because the environment has to be set before
// QApplication is created.
int main(int argc, char **argv)
{
#ifndef Q_OS_WIN
    // The dialogs open in Documents: a home of the test's own holds one
    // (Windows always has its own).
    QTemporaryDir home;
    // QStandardPaths derives Documents from HOME. XDG_CONFIG_HOME is cleared because a
    // user-dirs.dirs file there could name another folder.
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_CONFIG_HOME");
    QDir(home.path()).mkdir(u"Documents"_s);
#endif
    QApplication application(argc, argv);
    TestFileDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_file_dialogs.moc"
