#include "services/sqlite_preferences_store.h"
#include "support/durability_values.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>

using namespace Qt::StringLiterals;

class TestPreferencesDurability final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedWriterLeavesWholeValues();
};

// A writer process is killed with SIGKILL at random moments, again and again;
// after each kill every key must hold the value of its last acknowledged step
// or of the step that was in flight, never anything else.
void TestPreferencesDurability::killedWriterLeavesWholeValues()
{
    constexpr int kKills = 30;
#ifdef Q_OS_WIN
    // Starting a process costs far more on Windows, and more still under Wine.
    constexpr qint64 kTimeBudgetMs = 60'000;
#else
    constexpr qint64 kTimeBudgetMs = 20'000;
#endif
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("random seed %u", seed);
    QRandomGenerator random(seed);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"preferences.sqlite3"_s);

    std::array<qint64, 3> acknowledged{0, 0, 0};
    int kills = 0;
    int inFlightLanded = 0;
    QElapsedTimer clock;
    clock.start();
    while (kills < kKills && clock.elapsed() < kTimeBudgetMs) {
        const qint64 firstStep = *std::min_element(acknowledged.begin(), acknowledged.end()) + 1;
        QProcess writer;
        writer.start(QStringLiteral(PREFERENCES_WRITER_PATH), {path, QString::number(firstStep)});
        QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
        // Let the writer finish one whole step first, so that every round makes
        // progress however slow the machine is; then kill it at a random moment.
        QByteArray output;
        QElapsedTimer stepWait;
        stepWait.start();
        while (!output.contains("\n2 ") && !output.startsWith("2 ") && stepWait.elapsed() < 10'000) {
            writer.waitForReadyRead(100);
            output += writer.readAllStandardOutput();
        }
        QThread::msleep(random.bounded(0, 400));
        QCOMPARE(writer.state(), QProcess::Running); // it must not have stopped by itself
        writer.kill(); // SIGKILL
        QVERIFY(writer.waitForFinished());
        ++kills;

        // Only complete lines are acknowledgements.
        output += writer.readAllStandardOutput();
        for (const QByteArray &line : output.left(output.lastIndexOf('\n') + 1).split('\n')) {
            const QList<QByteArray> fields = line.trimmed().split(' '); // "\r\n" on Windows
            if (fields.size() == 2)
                acknowledged[fields[0].toInt()] = fields[1].toLongLong();
        }

        // Every other round the next writer starts on the WAL the killed one left.
        if (kills % 2 == 1 && kills != kKills)
            continue;
        SqlitePreferencesStore store(path);
        for (int key = 0; key < 3; ++key) {
            const std::optional<QByteArray> stored = store.read(DurabilityValues::kKeys[key]);
            if (stored == DurabilityValues::valueAt(key, acknowledged[key]))
                continue;
            QVERIFY2(stored == DurabilityValues::valueAt(key, acknowledged[key] + 1),
                     qPrintable(u"key %1 after kill %2 holds neither step %3 nor the next (%4 bytes)"_s.arg(key).arg(
                         kills).arg(acknowledged[key]).arg(stored ? stored->size() : -1)));
            ++acknowledged[key];
            ++inFlightLanded;
        }
    }
    qInfo("%d kills in %lld ms, %lld steps acknowledged, %d in-flight writes found complete", kills,
          clock.elapsed(), acknowledged[0], inFlightLanded);
    QVERIFY(kills >= 10);
    QVERIFY(acknowledged[0] >= kills); // the writer made real progress between kills
}

QTEST_GUILESS_MAIN(TestPreferencesDurability)
#include "tst_preferences_durability.moc"
