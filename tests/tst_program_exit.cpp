/*
 * Runs a helper program that queues saves and leaves main, then opens the database it wrote and
 * checks that the saves are there. The helper receives the database path and a count, must print
 * "queued", and must end by itself with code 0. The store is opened only after the process has
 * finished, so whatever it holds was written before the exit.
 */
#include "services/draft_hearing_storage.h"
#include "services/hearing_storage.h"
#include "services/sqlite_preferences_store.h"
#include "utils/json.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// A program that uses the stores ends, and what it started before leaving
// main still lands.
class TestProgramExit final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void queuedSavesLandAndTheProgramEnds_data();
    void queuedSavesLandAndTheProgramEnds();
};

void TestProgramExit::queuedSavesLandAndTheProgramEnds_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("nothing queued") << 0;
    QTest::newRow("one of each") << 1;
    QTest::newRow("many of each") << 40;
}

void TestProgramExit::queuedSavesLandAndTheProgramEnds()
{
    QFETCH(int, count);
    // A fault as the workers end may show only now and then: several runs.
    for (int run = 0; run < 5; ++run) {
        // A fresh directory for each run, so records from an earlier run cannot satisfy the
        // checks.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(u"preferences.sqlite3"_s);

        QProcess program;
        // Error output goes to the test's own stderr, leaving stdout to hold just the expected
        // word.
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(STORE_EXIT_PATH), {path, QString::number(count)});
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
        // Generous for a slow machine; a hang at exit never ends.
        if (!program.waitForFinished(60'000)) {
            // QFAIL returns at once, so the hung process is ended and waited for first.
            program.kill();
            program.waitForFinished();
            QFAIL(qPrintable(u"run %1: the program did not end after leaving main"_s.arg(run)));
        }
        // Both are needed: a crash shows in the exit status, and the exit code means something
        // only after a normal exit.
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
                 qPrintable(u"run %1: exit status %2, code %3"_s.arg(run).arg(program.exitStatus()).arg(program.exitCode())));
        QCOMPARE(program.readAllStandardOutput().trimmed(), QByteArray("queued"));

        // An absent key reads as an empty array or object, so a count of 0 passes whether or not
        // the program wrote anything.
        SqlitePreferencesStore store(path);
        const Json hearings =
            Json::parse(store.read(HearingStorage::kStorageKey.toString()).value_or("[]").toStdString());
        const Json drafts =
            Json::parse(store.read(DraftHearingStorage::kStorageKey.toString()).value_or("{}").toStdString());
        QCOMPARE(qsizetype(hearings.size()), qsizetype(count));
        QCOMPARE(qsizetype(drafts.size()), qsizetype(count));
        if (count > 0) {
            // The last of each, queued just before main returned.
            const QString last = u"exit-%1"_s.arg(count - 1);
            bool found = false;
            for (const Json &hearing : hearings)
                found = found || JsonUtil::toQString(hearing.at("id").get<std::string>()) == last;
            QVERIFY2(found, qPrintable(last));
            // Drafts are keyed by normalized phone number. The index is padded to four digits, so
            // a count of 40 looks up the normalized form of 090-0000-0039.
            QVERIFY(drafts.contains(JsonUtil::toStd(
                DraftHearingStorage::normalizePhone(u"090-0000-%1"_s.arg(count - 1, 4, 10, QChar(u'0'))))));
        }
    }
}

QTEST_GUILESS_MAIN(TestProgramExit)
#include "tst_program_exit.moc"
