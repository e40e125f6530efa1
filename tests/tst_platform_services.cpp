#include "services/file_dialog_service.h"
#include "services/file_opener.h"
#include "services/file_opening.h"
#include "services/process_launcher.h"
#include "support/await_callback.h"
#include "support/fake_process_launcher.h"
#include "support/gui_test_support.h"

#include <QApplication>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using GuiTest::openFileDialog;

namespace {

// An opener that answers as the test says.
class ScriptedOpener final : public FileOpener
{
public:
    explicit ScriptedOpener(bool opens)
        : m_opens(opens)
    {
        // Declaring an instance is enough to route opening through it for the rest of the scope.
        FileOpener::setCurrent(this);
    }
    // Sets null instead of restoring an earlier opener, so two instances must not overlap: the end
    // of the inner one would leave the outer one uninstalled.
    ~ScriptedOpener() override { FileOpener::setCurrent(nullptr); }

    bool openFile(const QString &path) override
    {
        // Recorded before answering, so a refused request is listed too.
        opened.append(path);
        return m_opens;
    }

    QStringList opened;

private:
    bool m_opens;
};

} // namespace

class TestPlatformServices final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void fileOpeningOutcomes();
    void fileOpeningAnswersLaterAndOnlyWhileContextLives();
    void detachedProcessReportsStart();
    void fakeProcessLauncherRecords();
    void applicationInstallsWidgetDialogs();
    void openFilesDialogOffersGroupsAndCancels();
    void openFilesDialogReturnsChosenFiles();

private:
    QTemporaryDir m_dir;
    QString m_existing;
};

void TestPlatformServices::initTestCase()
{
    // A failure here keeps QtTest from running the test functions, which rely on m_existing.
    QVERIFY(m_dir.isValid());
    m_existing = m_dir.filePath(u"plot.pdf"_s);
    QFile file(m_existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
}

void TestPlatformServices::fileOpeningOutcomes()
{
    {
        // The block ends this opener before the refusing one below is installed.
        ScriptedOpener opener(true);
        QCOMPARE(FileOpening::openNow(m_existing).kind, FileOpenOutcome::Kind::Done);
        QCOMPARE(opener.opened, QStringList{m_existing});

        const FileOpenOutcome missing = FileOpening::openNow(m_dir.filePath(u"gone.pdf"_s));
        QCOMPARE(missing.kind, FileOpenOutcome::Kind::FileNotFound);
        QVERIFY(!missing.message.isEmpty());
        // A missing file is never handed to the system.
        QCOMPARE(opener.opened.size(), 1);
        // A directory exists but is not a file to open, and gets the same outcome as a missing
        // path.
        QCOMPARE(FileOpening::openNow(m_dir.path()).kind, FileOpenOutcome::Kind::FileNotFound);
    }
    // The file exists, so NoApplication can only come from the opener returning false.
    ScriptedOpener refusing(false);
    const FileOpenOutcome noApp = FileOpening::openNow(m_existing);
    QCOMPARE(noApp.kind, FileOpenOutcome::Kind::NoApplication);
    QVERIFY(!noApp.message.isEmpty());
}

void TestPlatformServices::fileOpeningAnswersLaterAndOnlyWhileContextLives()
{
    ScriptedOpener opener(true);
    bool answered = false;
    {
        QObject context;
        FileOpening::open(m_existing, &context, [&answered](const FileOpenOutcome &) { answered = true; });
        // The answer must not arrive from inside open() itself, even though the opener has already
        // been told to succeed.
        QVERIFY(!answered);
    }
    // Gives a queued answer its chance to run after the context is gone; without this the next
    // check would prove nothing.
    QCoreApplication::processEvents();
    QVERIFY(!answered);

    // The same call with a living context does answer, so the silence above is due to the
    // destroyed context.
    const auto outcome = awaitCallback<FileOpenOutcome>(
        [this](QObject *context, std::function<void(FileOpenOutcome)> done) {
            FileOpening::open(m_existing, context, std::move(done));
        });
    QVERIFY(outcome);
    QVERIFY(outcome->isDone());
}

void TestPlatformServices::detachedProcessReportsStart()
{
    // Two levels: the outer value tells whether the callback came at all, the inner bool whether
    // the process started.
    const auto missing = awaitCallback<bool>([](QObject *context, std::function<void(bool)> done) {
        ProcessLauncher::current().startDetached(u"/nonexistent/explorer.exe"_s, {u"/select,"_s}, context,
                                                 std::move(done));
    });
    QVERIFY(missing);
    QVERIFY(!*missing);

    const QString truePath = QStandardPaths::findExecutable(u"true"_s);
    // Skips only the success half; the failed start above has been checked by then.
    if (truePath.isEmpty())
        QSKIP("no `true` program to start");
    const auto started = awaitCallback<bool>([&truePath](QObject *context, std::function<void(bool)> done) {
        ProcessLauncher::current().startDetached(truePath, {}, context, std::move(done));
    });
    QVERIFY(started);
    QVERIFY(*started);
}

void TestPlatformServices::fakeProcessLauncherRecords()
{
    // Constructing the fake installs it, which the address comparison below confirms.
    FakeProcessLauncher fake;
    QCOMPARE(&ProcessLauncher::current(), &fake);
    // Makes the callback report false; the request must still be recorded, with both arguments
    // separate and in order.
    fake.setStarts(false);
    const auto started = awaitCallback<bool>([](QObject *context, std::function<void(bool)> done) {
        ProcessLauncher::current().startDetached(u"explorer.exe"_s, {u"/select,"_s, u"C:\\a\\plot.pdf"_s}, context,
                                                 std::move(done));
    });
    QVERIFY(started);
    QVERIFY(!*started);
    QCOMPARE(fake.requests().size(), 1);
    QCOMPARE(fake.requests().first().arguments, (QStringList{u"/select,"_s, u"C:\\a\\plot.pdf"_s}));
}

void TestPlatformServices::applicationInstallsWidgetDialogs()
{
    // Installed by the app library when the application object exists; the
    // dialog tests below see that it is the widget one.
    QVERIFY(FileDialogService::current());
}

void TestPlatformServices::openFilesDialogOffersGroupsAndCancels()
{
    // Tells "not answered yet" (no value) from "cancelled" (an empty list).
    std::optional<QStringList> answer;
    QObject context;
    FileDialogService::current()->getOpenFileNames({{u"土地資料"_s, {u"pdf"_s, u"jpg"_s, u"jpeg"_s, u"png"_s}}},
                                                   &context, [&answer](QStringList paths) { answer = paths; });
    QFileDialog *dialog = nullptr;
    // Polls, because the dialog need not be visible when getOpenFileNames returns.
    QTRY_VERIFY((dialog = openFileDialog()));
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
    QCOMPARE(dialog->nameFilters(), QStringList{u"土地資料 (*.pdf *.jpg *.jpeg *.png)"_s});
    QVERIFY(!answer);
    dialog->reject();
    QTRY_VERIFY(answer.has_value());
    QVERIFY(answer->isEmpty());
}

void TestPlatformServices::openFilesDialogReturnsChosenFiles()
{
    std::optional<QStringList> answer;
    QObject context;
    FileDialogService::current()->getOpenFileNames({{u"資料/画像"_s, {u"pdf"_s}}}, &context,
                                                   [&answer](QStringList paths) { answer = paths; });
    QFileDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = openFileDialog()));
    dialog->setDirectory(m_dir.path());
    dialog->selectFile(m_existing);
    // QFileDialog::accept is protected, so it is invoked by name through the meta-object.
    QMetaObject::invokeMethod(dialog, "accept");
    QTRY_VERIFY(answer.has_value());
    // Paths come back with native separators, which differ from those in m_existing on Windows.
    QCOMPARE(*answer, QStringList{QDir::toNativeSeparators(m_existing)});
}

QTEST_MAIN(TestPlatformServices)
#include "tst_platform_services.moc"
