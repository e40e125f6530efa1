#include "models/saved_hearing.h"
#include "services/draft_hearing_storage.h"
#include "services/hearing_storage.h"
#include "services/sqlite_preferences_store.h"
#include "support/store_saver_names.h"
#include "utils/json.h"

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRounds = 20;
constexpr int kStoredBefore = 300;
const std::array<QString, 2> kCopies{u"11"_s, u"22"_s};

// What one copy printed: the saves it reported as done, and its errors.
struct Reported
{
    QSet<QString> hearings;
    QSet<QString> drafts;
    QStringList errors;
};

Reported parse(const QByteArray &output)
{
    Reported reported;
    // trimmed(): Windows ends the helper's lines with "\r\n".
    for (const QByteArray &line : output.split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.startsWith(u"hearing "_s))
            reported.hearings.insert(text.mid(8));
        else if (text.startsWith(u"draft "_s))
            reported.drafts.insert(text.mid(6));
        else if (text.startsWith(u"error "_s))
            reported.errors << text.mid(6);
    }
    return reported;
}

// A store already holding interviews and drafts, as a machine in use does:
// every save then reads, parses and writes a list of some size.
void fill(const QString &path)
{
    Json hearings = Json::array();
    Json drafts = Json::object();
    for (int i = 0; i < kStoredBefore; ++i) {
        HearingFormData record;
        record.customerName = u"既存のお客様 %1"_s.arg(i);
        record.phone = StoreSaverNames::phone(u"99"_s, i);
        record.currentAddress = u"神奈川県横浜市青葉区美しが丘 %1 丁目"_s.arg(i);
        hearings.push_back(SavedHearing::createNew(record, u"stored-%1"_s.arg(i)).toJson());
        const QString key = DraftHearingStorage::normalizePhone(record.phone);
        drafts[JsonUtil::toStd(key)] = DraftHearing(key, u"basic_info"_s, record.toBasicInfoJson(),
                                                     record.toPlanOverviewJson(), LocalDateTime::fromMSecsSinceEpoch(i))
                                           .toJson();
    }
    SqlitePreferencesStore store(path);
    const std::string hearingsText = JsonUtil::dump(hearings);
    const std::string draftsText = JsonUtil::dump(drafts);
    QVERIFY(store.write(HearingStorage::kStorageKey.toString(), QByteArrayView(hearingsText.data(), qsizetype(hearingsText.size()))));
    QVERIFY(store.write(DraftHearingStorage::kStorageKey.toString(), QByteArrayView(draftsText.data(), qsizetype(draftsText.size()))));
}

// The ids and the draft numbers in the store at `path`.
std::pair<QSet<QString>, QSet<QString>> stored(const QString &path)
{
    SqlitePreferencesStore store(path);
    QSet<QString> hearings;
    QSet<QString> drafts;
    const Json hearingList = Json::parse(store.read(HearingStorage::kStorageKey.toString()).value_or("[]").toStdString());
    for (const Json &hearing : hearingList)
        hearings.insert(JsonUtil::toQString(hearing.at("id").get<std::string>()));
    // items() refers to its object: the parsed value must outlive the loop.
    const Json draftMap = Json::parse(store.read(DraftHearingStorage::kStorageKey.toString()).value_or("{}").toStdString());
    for (const auto &[key, draft] : draftMap.items())
        drafts.insert(JsonUtil::toQString(key));
    return {hearings, drafts};
}

} // namespace

// Two copies of the program on one machine, saving finished interviews and
// drafts at the same time into the same database.
class TestTwoCopiesSaving final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everySaveReportedIsStored_data();
    void everySaveReportedIsStored();
};

void TestTwoCopiesSaving::everySaveReportedIsStored_data()
{
    QTest::addColumn<bool>("transaction");
    QTest::newRow("one transaction per update") << true;
    // The check of the check: reading and writing apart, as the stores did
    // before, must be seen to lose saves.
    QTest::newRow("read and write apart") << false;
}

void TestTwoCopiesSaving::everySaveReportedIsStored()
{
    QFETCH(bool, transaction);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"preferences.sqlite3"_s);
    fill(path);

    std::array<std::unique_ptr<QProcess>, 2> copies;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        copies[i] = std::make_unique<QProcess>();
        copies[i]->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments{path, kCopies[i], QString::number(kRounds)};
        if (!transaction)
            arguments << u"--without-transaction"_s;
        copies[i]->start(QStringLiteral(STORE_SAVER_PATH), arguments);
        QVERIFY2(copies[i]->waitForStarted(), qPrintable(copies[i]->errorString()));
    }
    // Both are set up before either saves, so that their saves overlap.
    for (const auto &copy : copies) {
        while (!copy->canReadLine())
            QVERIFY(copy->waitForReadyRead(30'000));
        QCOMPARE(copy->readLine().trimmed(), QByteArray("ready"));
    }
    // A QProcess sends its input from the event loop: flushed here, or the
    // second copy would only start once the first has finished.
    for (const auto &copy : copies) {
        copy->write("go\n");
        QVERIFY(copy->waitForBytesWritten(30'000));
    }

    Reported all;
    for (const auto &copy : copies) {
        QVERIFY(copy->waitForFinished(120'000));
        QCOMPARE(copy->exitStatus(), QProcess::NormalExit);
        QCOMPARE(copy->exitCode(), 0);
        const Reported reported = parse(copy->readAllStandardOutput());
        all.hearings += reported.hearings;
        all.drafts += reported.drafts;
        all.errors += reported.errors;
    }

    const auto [hearings, drafts] = stored(path);
    QSet<QString> expectedHearings = all.hearings;
    QSet<QString> expectedDrafts = all.drafts;
    for (int i = 0; i < kStoredBefore; ++i) {
        expectedHearings.insert(u"stored-%1"_s.arg(i));
        expectedDrafts.insert(DraftHearingStorage::normalizePhone(StoreSaverNames::phone(u"99"_s, i)));
    }
    const qsizetype lost = (expectedHearings - hearings).size() + (expectedDrafts - drafts).size();
    qInfo("%lld saves reported, %lld of them or of the stored ones lost, %lld errors",
          all.hearings.size() + all.drafts.size(), lost, all.errors.size());
    if (!transaction) {
        QVERIFY2(lost > 0, "saves read and written apart were never lost: the test cannot tell");
        return;
    }
    QVERIFY2(all.errors.isEmpty(), qPrintable(all.errors.join(u'\n')));
    QCOMPARE(all.hearings.size() + all.drafts.size(), 2 * 2 * kRounds);
    QCOMPARE(expectedHearings - hearings, QSet<QString>());
    QCOMPARE(expectedDrafts - drafts, QSet<QString>());
}

QTEST_GUILESS_MAIN(TestTwoCopiesSaving)
#include "tst_two_copies_saving.moc"
