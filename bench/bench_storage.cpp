// Store benchmarks, meaningful in an optimised build only:
//   cmake -S . -B build/release-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPOLANICA_BUILD_TESTS=OFF
//   cmake --build build/release-bench --target bench_storage
//   build/release-bench/bench/bench_storage --benchmark_counters_tabular=true

#include "models/draft_hearing.h"
#include "models/hearing_form_data.h"
#include "models/saved_hearing.h"
#include "run_benchmarks.h"
#include "services/draft_hearing_storage.h"
#include "services/hearing_storage.h"
#include "services/lifestyle_draft_store.h"
#include "services/sqlite_preferences_store.h"
#include "utils/json.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kSentence = u"家族が集まる明るいリビングで、休日は庭を眺めながらゆっくり過ごしたい。"_s;

QString text(int sentences)
{
    QString result;
    for (int i = 0; i < sentences; ++i)
        result += kSentence;
    return result;
}

// A record with every field answered at length, as a long interview leaves it.
HearingFormData filledRecord(int index)
{
    HearingFormData blank;
    Json basicInfo = blank.toBasicInfoJson();
    Json planOverview = blank.toPlanOverviewJson();
    for (Json *section : {&basicInfo, &planOverview}) {
        for (auto it = section->begin(); it != section->end(); ++it) {
            if (it->is_string())
                *it = JsonUtil::toStd(it.key().starts_with("wish") ? u"・"_s + text(2) + u"\n・"_s + text(2)
                                                                        + u"\n補足: "_s + text(3)
                                                                  : text(1));
            else if (it->is_boolean())
                *it = true;
            else if (it->is_array())
                *it = Json{"C:/Users/customer/Documents/図面/plan-1.pdf", "C:/Users/customer/Pictures/外観.jpg",
                           "C:/Users/customer/Pictures/庭.png"};
        }
    }
    HearingFormData record;
    record.applyFromSavedJson(basicInfo, planOverview);
    record.customerName = u"山田 太郎 %1"_s.arg(index);
    record.phone = u"090-%1-%2"_s.arg(index, 4, 10, QChar(u'0')).arg((index * 7919) % 10000, 4, 10, QChar(u'0'));

    LifestyleReflection &reflection = record.lifestyleReflection;
    reflection.started = true;
    reflection.opening = text(3);
    reflection.activity = text(2);
    reflection.companions = text(1);
    reflection.values = text(2);
    for (int i = 0; i < 4; ++i)
        reflection.hobbies.append(LifestyleHobby(u"hobby-%1"_s.arg(i), u"夫"_s, u"パパ"_s, u"釣り"_s, text(1), true));
    reflection.generatedStory = text(20);
    reflection.editedStory = text(20);
    reflection.hasEditedStory = true;
    reflection.sessionId = u"0f8fad5b-d9cb-469f-a165-70867728950e"_s;
    reflection.step = 5;
    return record;
}

// A temporary database installed as the preferences store.
class TemporaryStore final
{
public:
    TemporaryStore()
        : m_store(std::make_unique<SqlitePreferencesStore>(m_dir.filePath(u"preferences.sqlite3"_s)))
    {
        PreferencesStore::setInstance(m_store.get());
    }
    ~TemporaryStore()
    {
        LifestyleDraftStore::waitForPendingWrites();
        PreferencesStore::setInstance(nullptr);
    }
    Q_DISABLE_COPY_MOVE(TemporaryStore)

    void put(QStringView key, const std::string &value)
    {
        m_store->write(key.toString(), QByteArrayView(value.data(), qsizetype(value.size())));
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SqlitePreferencesStore> m_store;
};

std::string savedListText(int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(SavedHearing::createNew(filledRecord(i), u"id-%1"_s.arg(i)).toJson());
    return JsonUtil::dump(list);
}

std::string draftMapText(int count)
{
    Json map = Json::object();
    for (int i = 0; i < count; ++i) {
        const HearingFormData record = filledRecord(i);
        const QString key = DraftHearingStorage::normalizePhone(record.phone);
        map[JsonUtil::toStd(key)] = DraftHearing(key, u"plan_overview"_s, record.toBasicInfoJson(),
                                                 record.toPlanOverviewJson(), LocalDateTime::fromMSecsSinceEpoch(i))
                                        .toJson();
    }
    return JsonUtil::dump(map);
}

// Runs the event loop until a store callback has set `done`.
void runUntil(const bool &done)
{
    while (!done)
        QCoreApplication::processEvents();
}

void BM_ParseSavedList(benchmark::State &state)
{
    const std::string list = savedListText(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonUtil::parse(list, QString()));
    state.counters["MB"] = double(list.size()) / 1e6;
}

void BM_LoadAll(benchmark::State &state)
{
    TemporaryStore store;
    const std::string list = savedListText(int(state.range(0)));
    store.put(HearingStorage::kStorageKey, list);
    QObject context;
    for (auto _ : state) {
        bool done = false;
        HearingStorage::instance().loadAll(&context, [&done](StoreResult<QList<SavedHearing>> result) {
            benchmark::DoNotOptimize(result.value().size());
            done = true;
        });
        runUntil(done);
    }
    state.counters["MB"] = double(list.size()) / 1e6;
}

// What a keystroke on the lifestyle page costs the UI thread.
void BM_LifestyleSaveOnUiThread(benchmark::State &state)
{
    TemporaryStore store;
    store.put(HearingStorage::kStorageKey, savedListText(int(state.range(0))));
    HearingFormData record = filledRecord(0);
    for (auto _ : state) {
        LifestyleDraftStore::save(record, u"lifestyle"_s);
        state.PauseTiming();
        LifestyleDraftStore::waitForPendingWrites();
        state.ResumeTiming();
    }
}

// The same save until its write has reached the disk on the writer thread.
void BM_LifestyleSaveUntilWritten(benchmark::State &state)
{
    TemporaryStore store;
    store.put(HearingStorage::kStorageKey, savedListText(int(state.range(0))));
    HearingFormData record = filledRecord(0);
    for (auto _ : state) {
        LifestyleDraftStore::save(record, u"lifestyle"_s);
        LifestyleDraftStore::waitForPendingWrites();
    }
}

void BM_ParseDraftMap(benchmark::State &state)
{
    const std::string map = draftMapText(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonUtil::parse(map, QString()));
    state.counters["MB"] = double(map.size()) / 1e6;
}

void BM_SaveDraft(benchmark::State &state)
{
    TemporaryStore store;
    store.put(DraftHearingStorage::kStorageKey, draftMapText(int(state.range(0))));
    HearingFormData record = filledRecord(42); // replaces a stored draft
    record.lifestyleReflection.started = false; // the telephone draft alone
    QObject context;
    for (auto _ : state) {
        bool done = false;
        DraftHearingStorage::instance().saveDraft(record, u"confirmation"_s, &context,
                                                  [&done](StoreResult<bool> result) {
                                                      benchmark::DoNotOptimize(result.value());
                                                      done = true;
                                                  });
        runUntil(done);
    }
}

void BM_SearchByPhoneLast4(benchmark::State &state)
{
    TemporaryStore store;
    store.put(DraftHearingStorage::kStorageKey, draftMapText(int(state.range(0))));
    const QString last4 = DraftHearingStorage::normalizePhone(filledRecord(42).phone).right(4);
    QObject context;
    qsizetype found = 0;
    for (auto _ : state) {
        bool done = false;
        DraftHearingStorage::instance().searchByPhoneLast4(last4, &context,
                                                           [&](StoreResult<QList<DraftHearing>> result) {
                                                               found = result.value().size();
                                                               done = true;
                                                           });
        runUntil(done);
    }
    state.counters["found"] = double(found);
}

} // namespace

BENCHMARK(BM_ParseSavedList)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAll)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LifestyleSaveOnUiThread)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LifestyleSaveUntilWritten)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseDraftMap)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveDraft)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchByPhoneLast4)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
