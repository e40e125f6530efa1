#include "services/preferences_store_error.h"
#include "services/sqlite_preferences_store.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sqlite3.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A closed, checkpointed database of a few dozen pages.
QByteArray healthyDatabase(const QString &path)
{
    {
        SqlitePreferencesStore store(path);
        for (int i = 0; i < 40; ++i)
            store.write(u"key%1"_s.arg(i), QByteArray(3000, char('a' + i % 26)));
    }
    QFile::remove(path + u"-wal"_s);
    QFile::remove(path + u"-shm"_s);
    return fileBytes(path);
}

// Runs a query on the file with a connection of its own, read-only.
QStringList query(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    QStringList rows;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                QStringList columns;
                for (int i = 0; i < sqlite3_column_count(statement); ++i)
                    columns << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i)));
                rows << columns.join(u'|');
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

} // namespace

class TestSqlitePreferencesStore final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void valuesAreKeptExactly_data();
    void valuesAreKeptExactly();
    void absentAndRemovedKeys();
    void fileIsOneWalTableOfTexts();
    void missingFolderIsCreated();
    void damagedFileIsReportedAndLeftAlone_data();
    void damagedFileIsReportedAndLeftAlone();
    void restoredFileIsReadWithoutRestart();
    void threadsWriteThroughOwnConnections();
    void defaultPathIsInApplicationData();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void TestSqlitePreferencesStore::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestSqlitePreferencesStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(u"preferences.sqlite3"_s);
}

void TestSqlitePreferencesStore::valuesAreKeptExactly_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("json") << QByteArray(R"([{"id":"a","basicInfo":{}}])");
    QTest::newRow("japanese and emoji") << u"山田 太郎\u3000😀𠮷\r\n\t\"\\"_s.toUtf8();
    QTest::newRow("nul and control bytes") << QByteArray("a\0b\x01\x1f\x7f", 6);
    QTest::newRow("not utf-8") << QByteArray("\xff\xfe\xc3", 3);
    // Tens of megabytes: larger than the WAL size limit and many pages.
    QByteArray large;
    large.reserve(32 * 1024 * 1024);
    while (large.size() < 32 * 1024 * 1024)
        large += u"ポラニカ{\"k\":%1}"_s.arg(large.size()).toUtf8();
    QTest::newRow("32 MB") << large;
}

void TestSqlitePreferencesStore::valuesAreKeptExactly()
{
    QFETCH(QByteArray, value);
    {
        SqlitePreferencesStore store(m_path);
        QVERIFY(store.write(u"k"_s, u"old"_s.toUtf8()));
        QVERIFY(store.write(u"k"_s, value));
        QCOMPARE(store.read(u"k"_s), std::optional<QByteArray>(value));
    }
    // And after the file was closed and opened again.
    SqlitePreferencesStore reopened(m_path);
    const std::optional<QByteArray> stored = reopened.read(u"k"_s);
    QVERIFY(stored);
    QCOMPARE(stored->size(), value.size());
    QVERIFY(*stored == value);
}

void TestSqlitePreferencesStore::absentAndRemovedKeys()
{
    SqlitePreferencesStore store(m_path);
    QCOMPARE(store.read(u"saved_hearings_json_v1"_s), std::nullopt);
    QVERIFY(store.remove(u"saved_hearings_json_v1"_s)); // removing nothing succeeds
    QVERIFY(store.write(u"a"_s, "1"));
    QVERIFY(store.write(u"b"_s, "2"));
    QVERIFY(store.remove(u"a"_s));
    QCOMPARE(store.read(u"a"_s), std::nullopt);
    QCOMPARE(store.read(u"b"_s), std::optional<QByteArray>("2"));
}

void TestSqlitePreferencesStore::fileIsOneWalTableOfTexts()
{
    {
        SqlitePreferencesStore store(m_path);
        QVERIFY(store.write(u"lifestyle_draft_v1:common:local"_s, "{}"));
        QCOMPARE(query(m_path, "PRAGMA journal_mode"), QStringList{u"wal"_s});
    }
    QCOMPARE(query(m_path, "SELECT name FROM sqlite_schema"),
             (QStringList{u"preferences"_s, u"sqlite_autoindex_preferences_1"_s}));
    QCOMPARE(query(m_path, "SELECT key, typeof(value), value FROM preferences"),
             QStringList{u"lifestyle_draft_v1:common:local|text|{}"_s});
}

void TestSqlitePreferencesStore::missingFolderIsCreated()
{
    const QString path = m_dir->filePath(u"a/b/preferences.sqlite3"_s);
    SqlitePreferencesStore store(path);
    QVERIFY(store.write(u"k"_s, "v"));
    QVERIFY(QFile::exists(path));
}

void TestSqlitePreferencesStore::damagedFileIsReportedAndLeftAlone_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTemporaryDir scratch;
    const QByteArray healthy = healthyDatabase(scratch.filePath(u"healthy.sqlite3"_s));
    QVERIFY(healthy.size() > 20 * 4096);

    QTest::newRow("text file") << QByteArray("{\"saved_hearings_json_v1\": []}\n").repeated(200);
    QTest::newRow("shorter than a header") << QByteArray("SQLite format 3\0", 16);
    QByteArray garbage = healthy.left(100);
    for (int i = 0; i < 8192; ++i)
        garbage += char((i * 7919) % 251);
    QTest::newRow("header and garbage") << garbage;
    QTest::newRow("cut in half") << healthy.left(healthy.size() / 2);
    QByteArray brokenPage = healthy;
    for (int i = 0; i < 64; ++i)
        brokenPage[4096 + i] = char(0xff); // the table's root page header
    QTest::newRow("broken page") << brokenPage;
}

void TestSqlitePreferencesStore::damagedFileIsReportedAndLeftAlone()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(writeFileBytes(m_path, bytes));

    SqlitePreferencesStore store(m_path);
    QVERIFY_THROWS_EXCEPTION(PreferencesStoreError, store.read(u"saved_hearings_json_v1"_s));
    QVERIFY(!store.write(u"saved_hearings_json_v1"_s, "[]"));
    QVERIFY(!store.remove(u"saved_hearings_json_v1"_s));
    QVERIFY_THROWS_EXCEPTION(PreferencesStoreError, store.read(u"saved_hearings_json_v1"_s));

    QVERIFY(fileBytes(m_path) == bytes);
}

void TestSqlitePreferencesStore::restoredFileIsReadWithoutRestart()
{
    const QByteArray healthy = healthyDatabase(m_dir->filePath(u"backup.sqlite3"_s));
    QVERIFY(writeFileBytes(m_path, "not a database, not at all; some other file altogether"));
    SqlitePreferencesStore store(m_path);
    QVERIFY_THROWS_EXCEPTION(PreferencesStoreError, store.read(u"key1"_s));

    QVERIFY(QFile::remove(m_path));
    QVERIFY(writeFileBytes(m_path, healthy));
    QCOMPARE(store.read(u"key1"_s), std::optional<QByteArray>(QByteArray(3000, 'b')));
}

void TestSqlitePreferencesStore::threadsWriteThroughOwnConnections()
{
    SqlitePreferencesStore store(m_path);
    constexpr int kRounds = 200;
    std::unique_ptr<QThread> writer(QThread::create([&store] {
        for (int i = 1; i <= kRounds; ++i)
            store.write(u"worker"_s, QByteArray::number(i));
    }));
    writer->start();
    int failures = 0;
    for (int i = 1; i <= kRounds; ++i) {
        failures += store.write(u"ui"_s, QByteArray::number(i)) ? 0 : 1;
        failures += store.read(u"ui"_s) == std::optional<QByteArray>(QByteArray::number(i)) ? 0 : 1;
    }
    QVERIFY(writer->wait(60'000));
    QCOMPARE(failures, 0);
    QCOMPARE(store.read(u"worker"_s), std::optional<QByteArray>(QByteArray::number(kRounds)));
}

void TestSqlitePreferencesStore::defaultPathIsInApplicationData()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QVERIFY(folder.contains(u".qttest"_s)); // never the user's own data
    QCOMPARE(SqlitePreferencesStore::defaultPath(), folder + u"/preferences.sqlite3"_s);
}

QTEST_GUILESS_MAIN(TestSqlitePreferencesStore)
#include "tst_sqlite_preferences_store.moc"
