#include "services/sqlite_preferences_store.h"
#include "support/small_file_system.h"
#include "support/sqlite_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// One copy of the program with its stores open, driven by store_client.
class Client final
{
public:
    explicit Client(const QString &database, bool asNobody = false,
                    const QString &program = QStringLiteral(STORE_CLIENT_PATH))
    {
#ifdef Q_OS_UNIX
        if (asNobody) {
            m_process.setChildProcessModifier([] {
                // The user "nobody": permissions apply to it, as they do not to root.
                if (setgid(65534) != 0 || setuid(65534) != 0)
                    _exit(125);
            });
        }
#else
        Q_UNUSED(asNobody);
#endif
        m_process.start(program, {database});
        m_started = m_process.waitForStarted() && next() == u"ready"_s;
    }
    ~Client()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    Q_DISABLE_COPY_MOVE(Client)

    bool isStarted() const { return m_started; }

    // Sends one command and gives its answer ("" when none came in time).
    QString ask(const QString &command)
    {
        m_process.write((command + u'\n').toUtf8());
        return next();
    }

    // SIGKILL on POSIX: nothing of the program runs any more.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    void quit()
    {
        m_process.write("quit\n");
        m_process.waitForFinished();
    }

private:
    QString next()
    {
        QElapsedTimer clock;
        clock.start();
        while (!m_output.contains('\n') && clock.elapsed() < 20'000) {
            if (!m_process.waitForReadyRead(200) && m_process.state() == QProcess::NotRunning)
                break;
            m_output += m_process.readAllStandardOutput();
        }
        const qsizetype end = m_output.indexOf('\n');
        if (end < 0)
            return {};
        const QString line = QString::fromUtf8(m_output.left(end)).trimmed();
        m_output.remove(0, end + 1);
        return line;
    }

    QProcess m_process;
    QByteArray m_output;
    bool m_started = false;
};

// Reads the file as another SQLite program would: a plain query, or SQLite's
// online backup into a copy (what the sqlite3 tool's ".backup" does).
bool readAsAnotherProgram(const QString &path, bool backup, const QString &copy)
{
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_exec(db, "SELECT count(*), sum(length(value)) FROM preferences", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok && backup) {
        sqlite3 *target = nullptr;
        ok = sqlite3_open_v2(QFile::encodeName(copy).constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr)
            == SQLITE_OK;
        sqlite3_backup *job = ok ? sqlite3_backup_init(target, "main", db, "main") : nullptr;
        ok = job && sqlite3_backup_step(job, -1) == SQLITE_DONE;
        sqlite3_backup_finish(job);
        sqlite3_close(target);
    }
    // The last connection this program knows of: closing it checkpoints and
    // removes the write-ahead log unless another process still holds a lock.
    sqlite3_close(db);
    return ok;
}

#ifdef Q_OS_UNIX // only the test of POSIX file modes compares contents
QByteArray digest(const QString &path)
{
    return QCryptographicHash::hash(SqliteFile::bytes(path), QCryptographicHash::Sha256);
}
#endif

} // namespace

// What the program reported as saved stays saved, whatever else reads the
// file; data that cannot be written still reads.
class TestDataSafety final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anotherReaderCostsNoSave_data();
    void anotherReaderCostsNoSave();
    void readOnlyDataStillReads_data();
    void readOnlyDataStillReads();
    void fullDiskStillReads_data();
    void fullDiskStillReads();
};

void TestDataSafety::anotherReaderCostsNoSave_data()
{
    QTest::addColumn<bool>("backup");
    QTest::newRow("a query") << false;
    QTest::newRow("an online backup") << true;
}

void TestDataSafety::anotherReaderCostsNoSave()
{
    QFETCH(bool, backup);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"preferences.sqlite3"_s);

    {
        Client program(path);
        QVERIFY(program.isStarted());
        // Both workers open their connections.
        QCOMPARE(program.ask(u"save a"_s), u"saved a"_s);
        QCOMPARE(program.ask(u"draft 090-0000-0001"_s), u"drafted 09000000001"_s);
        QCOMPARE(program.ask(u"list"_s), u"list a"_s);

        QVERIFY(readAsAnotherProgram(path, backup, dir.filePath(u"copy.sqlite3"_s)));

        QCOMPARE(program.ask(u"save b"_s), u"saved b"_s);
        QCOMPARE(program.ask(u"draft 090-0000-0002"_s), u"drafted 09000000002"_s);
        QCOMPARE(program.ask(u"save c"_s), u"saved c"_s);
        program.kill();
    }

    Client next(path);
    QVERIFY(next.isStarted());
    QCOMPARE(next.ask(u"list"_s), u"list a,b,c"_s);
    QCOMPARE(next.ask(u"drafts"_s), u"drafts 09000000001,09000000002"_s);
    next.quit();
}

void TestDataSafety::readOnlyDataStillReads_data()
{
    QTest::addColumn<bool>("fileWritable");
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<bool>("fileExists");
    QTest::newRow("folder and file read-only") << false << false << true;
    QTest::newRow("file read-only") << false << true << true;
    QTest::newRow("folder read-only") << true << false << true;
    QTest::newRow("no file, folder read-only") << false << false << false;
}

void TestDataSafety::readOnlyDataStillReads()
{
#ifndef Q_OS_UNIX
    QSKIP("file modes are POSIX permissions");
#else
    QFETCH(bool, fileWritable);
    QFETCH(bool, folderWritable);
    QFETCH(bool, fileExists);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(u"data"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + u"/preferences.sqlite3"_s;
    if (fileExists) {
        Client writer(path);
        QVERIFY(writer.isStarted());
        QCOMPARE(writer.ask(u"save kept"_s), u"saved kept"_s);
        QCOMPARE(writer.ask(u"draft 0312345678"_s), u"drafted 0312345678"_s);
        writer.quit();
        // A clean exit leaves the database alone, without its log.
        QVERIFY(!QFileInfo::exists(path + u"-wal"_s));
    }

    // Root may write anything: the program then runs as "nobody", for whom
    // the files are another user's.
    const bool root = geteuid() == 0;
    const auto mode = [root](bool writable, bool isFolder) {
        const mode_t readable = isFolder ? 0755 : 0644;
        return root ? (writable ? (isFolder ? 0777 : 0666) : readable)
                    : (writable ? readable : (isFolder ? 0555 : 0444));
    };
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    if (fileExists)
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode(fileWritable, false)) == 0);
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode(folderWritable, true)) == 0);
    const QByteArray before = fileExists ? digest(path) : QByteArray();

    // A copy of the client where "nobody" may run it, whatever folder the
    // build is in.
    QString client = QStringLiteral(STORE_CLIENT_PATH);
    if (root) {
        client = dir.filePath(u"store_client"_s);
        QVERIFY(QFile::copy(QStringLiteral(STORE_CLIENT_PATH), client));
        QVERIFY(::chmod(QFile::encodeName(client).constData(), 0755) == 0);
    }
    {
        Client program(path, root, client);
        QVERIFY2(program.isStarted(), "the store client could not start (as nobody when run as root)");
        QCOMPARE(program.ask(u"list"_s), fileExists ? u"list kept"_s : u"list"_s);
        QCOMPARE(program.ask(u"drafts"_s), fileExists ? u"drafts 0312345678"_s : u"drafts"_s);
        QCOMPARE(program.ask(u"save new"_s), u"error 保存済みの回答を書き込めませんでした"_s);
        QCOMPARE(program.ask(u"draft 0398765432"_s), u"error 一時保存の回答を書き込めませんでした"_s);
        QCOMPARE(program.ask(u"list"_s), fileExists ? u"list kept"_s : u"list"_s);
        program.quit();
    }

    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    if (fileExists)
        QCOMPARE(digest(path), before);
    else
        QVERIFY(!QFileInfo::exists(path));
#endif
}

void TestDataSafety::fullDiskStillReads_data()
{
    QTest::addColumn<bool>("closedFirst");
    // SQLite's shared-memory file cannot be made at start.
    QTest::newRow("full when the program starts") << true;
    QTest::newRow("full while the program runs") << false;
}

void TestDataSafety::fullDiskStillReads()
{
    QFETCH(bool, closedFirst);
    SmallFileSystem disk(2048);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.whyNot()));
    const QString path = disk.filePath(u"data/preferences.sqlite3"_s);
    auto program = std::make_unique<Client>(path);
    QVERIFY(program->isStarted());
    QCOMPARE(program->ask(u"save kept"_s), u"saved kept"_s);
    QCOMPARE(program->ask(u"draft 0312345678"_s), u"drafted 0312345678"_s);
    if (closedFirst) {
        program->quit();
        QVERIFY(disk.fill());
        program = std::make_unique<Client>(path);
        QVERIFY(program->isStarted());
    } else {
        QVERIFY(disk.fill());
    }
    // The data reads as a read-only folder's does; saves are refused as
    // writes, not as reads.
    QCOMPARE(program->ask(u"list"_s), u"list kept"_s);
    QCOMPARE(program->ask(u"drafts"_s), u"drafts 0312345678"_s);
    QCOMPARE(program->ask(u"save new"_s), u"error 保存済みの回答を書き込めませんでした"_s);
    QCOMPARE(program->ask(u"draft 0398765432"_s), u"error 一時保存の回答を書き込めませんでした"_s);
    QCOMPARE(program->ask(u"list"_s), u"list kept"_s);

    // Room again: the same program saves.
    disk.free();
    QCOMPARE(program->ask(u"save new"_s), u"saved new"_s);
    QCOMPARE(program->ask(u"draft 0398765432"_s), u"drafted 0398765432"_s);
    QCOMPARE(program->ask(u"list"_s), u"list kept,new"_s);
    program->quit();
}

QTEST_GUILESS_MAIN(TestDataSafety)
#include "tst_data_safety.moc"
