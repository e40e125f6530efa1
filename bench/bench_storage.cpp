// Store benchmarks, meaningful in an optimised build only:
//   cmake --preset release && cmake --build build/release --target bench_storage
//   POLANICA_BENCH_SAVED=1000,10000,100000 build/release/bench/bench_storage --benchmark_counters_tabular=true
//
// Each store operation runs on a database holding the saved hearings given
// (10,000 unless POLANICA_BENCH_SAVED names other counts; the benchmarks'
// argument) and a tenth as many telephone drafts, each a typical record of
// about 6 KB, kept as the program keeps them.
// The time of an iteration is the operation's whole time, from the call to its
// callback; "ui_busy_max_ms" is the longest the UI thread was busy in one go
// meanwhile (the call itself, or one event it handled: the reply, the
// callback, dropping the previous result), which is what keeps the window
// from repainting, and "ui_busy_max_cpu_ms" the CPU time the UI thread
// itself spent in that event: a long stall with little CPU is time the
// machine (or a virtual machine's host) took away, not work of ours.
// "ui_cpu_ms" is the UI thread's CPU time per operation. BM_Parse* give
// parsing 10,000 records stored as one JSON text, as earlier versions kept them.

#include "models/draft_hearing.h"
#include "models/hearing_form_data.h"
#include "models/saved_hearing.h"
#include "bench_store_fill.h"
#include "iteration_times.h"
#include "run_benchmarks.h"
#include "thread_cpu_clock.h"
#include "typical_record.h"
#include "services/draft_hearing_storage.h"
#include "services/hearing_storage.h"
#include "services/lifestyle_draft_store.h"
#include "services/sqlite_preferences_store.h"
#include "services/store_queues.h"
#include "utils/json.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr int kStored = 10'000;

const std::string &savedListText()
{
    static const std::string text = [] {
        Json list = Json::array();
        for (int i = 0; i < kStored; ++i)
            list.push_back(SavedHearing::createNew(BenchData::typicalRecord(i), u"id-%1"_s.arg(i)).toJson());
        return JsonUtil::dump(list);
    }();
    return text;
}

const std::string &draftMapText()
{
    static const std::string text = [] {
        Json map = Json::object();
        for (int i = 0; i < kStored; ++i) {
            const HearingFormData record = BenchData::typicalRecord(i);
            const QString key = DraftHearingStorage::normalizePhone(record.phone);
            map[JsonUtil::toStd(key)] = DraftHearing(key, u"plan_overview"_s, record.toBasicInfoJson(),
                                                     record.toPlanOverviewJson(),
                                                     LocalDateTime::fromMSecsSinceEpoch(qint64(i) * 60'000))
                                            .toJson();
        }
        return JsonUtil::dump(map);
    }();
    return text;
}

// The application object, timing every event the UI thread handles.
class TimedApplication final : public QCoreApplication
{
public:
    using QCoreApplication::QCoreApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (QThread::currentThread() != thread())
            return QCoreApplication::notify(receiver, event);
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = threadCpuMilliseconds();
        const bool handled = QCoreApplication::notify(receiver, event);
        const qint64 wall = clock.nsecsElapsed();
        if (wall > m_longestNs) {
            m_longestNs = wall;
            m_longestCpuMs = threadCpuMilliseconds() - cpuStart;
        }
        return handled;
    }

    // The longest event since the last call, and the CPU time it took.
    qint64 takeLongestNs() { return std::exchange(m_longestNs, 0); }
    double takeLongestCpuMs() { return std::exchange(m_longestCpuMs, 0.0); }

private:
    qint64 m_longestNs = 0;
    double m_longestCpuMs = 0;
};

TimedApplication &application()
{
    return *static_cast<TimedApplication *>(QCoreApplication::instance());
}

// A temporary database with `saved` hearings and a tenth as many drafts,
// installed as the preferences store; one at a time, kept from one benchmark
// to the next of the same size.
class TemporaryStore final
{
public:
    explicit TemporaryStore(int saved)
        : m_saved(saved)
        , m_store(std::make_unique<SqlitePreferencesStore>(m_dir.filePath(u"preferences.sqlite3"_s)))
    {
        BenchData::fillStore(*m_store, saved, saved / 10);
        PreferencesStore::setInstance(m_store.get());
    }
    ~TemporaryStore()
    {
        StoreQueues::waitUntilIdle();
        PreferencesStore::setInstance(nullptr);
    }
    Q_DISABLE_COPY_MOVE(TemporaryStore)

    int saved() const { return m_saved; }

private:
    const int m_saved;
    QTemporaryDir m_dir;
    std::unique_ptr<SqlitePreferencesStore> m_store;
};

void useStore(int saved)
{
    static std::unique_ptr<TemporaryStore> s_store;
    if (!s_store || s_store->saved() != saved) {
        s_store.reset();
        s_store = std::make_unique<TemporaryStore>(saved);
    }
}

// Runs `start(context, finished)` once per iteration until it calls
// `finished`, timing the UI thread's part: the call, and every event
// handled until the callback has run.
template <typename Start>
void measure(benchmark::State &state, Start start)
{
    useStore(int(state.range(0)));
    QObject context;
    qint64 longestNs = 0;
    double longestCpuMs = 0;
    double cpuMs = 0;
    IterationTimes times;
    for (auto _ : state) {
        bool done = false;
        QElapsedTimer call;
        call.start();
        const double cpuStart = threadCpuMilliseconds();
        start(&context, [&done] { done = true; });
        if (call.nsecsElapsed() > longestNs) {
            longestNs = call.nsecsElapsed();
            longestCpuMs = threadCpuMilliseconds() - cpuStart;
        }
        application().takeLongestNs();
        application().takeLongestCpuMs();
        // Sleeps until the reply comes: the UI thread spends no CPU waiting.
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        cpuMs += threadCpuMilliseconds() - cpuStart;
        times.add(double(call.nsecsElapsed()) / 1e6);
        const qint64 eventNs = application().takeLongestNs();
        const double eventCpuMs = application().takeLongestCpuMs();
        if (eventNs > longestNs) {
            longestNs = eventNs;
            longestCpuMs = eventCpuMs;
        }
    }
    times.report(state);
    state.counters["ui_busy_max_ms"] = double(longestNs) / 1e6;
    state.counters["ui_busy_max_cpu_ms"] = longestCpuMs;
    state.counters["ui_cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}

void BM_ParseSavedList(benchmark::State &state)
{
    const std::string &list = savedListText();
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonUtil::parse(list, QString()));
    state.counters["MB"] = double(list.size()) / 1e6;
}

void BM_ParseDraftMap(benchmark::State &state)
{
    const std::string &map = draftMapText();
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonUtil::parse(map, QString()));
    state.counters["MB"] = double(map.size()) / 1e6;
}

// The list a page holds: each reload replaces the previous one, which is
// freed on a pool thread, as the saved answers list frees the rows it drops
// (10,000 records take a third of a second to free).
QList<SavedHearing> s_hearingsShown;
QList<DraftHearing> s_draftsShown;

template <typename T>
void show(QList<T> &shown, QList<T> list)
{
    QList<T> previous = std::exchange(shown, std::move(list));
    QThreadPool::globalInstance()->start([previous = std::move(previous)]() mutable { previous.clear(); });
}

void BM_LoadAll(benchmark::State &state)
{
    measure(state, [](QObject *context, auto finished) {
        HearingStorage::instance().loadAll(context, [finished](StoreResult<QList<SavedHearing>> result) {
            show(s_hearingsShown, result.takeValue());
            finished();
        });
    });
    s_hearingsShown.clear();
    QThreadPool::globalInstance()->waitForDone();
}

// What the saved answers list reads: every row's columns, no record.
void BM_ListRows(benchmark::State &state)
{
    measure(state, [](QObject *context, auto finished) {
        HearingStorage::instance().listRows(context, [finished](StoreResult<QList<StoredRecord>> result) {
            benchmark::DoNotOptimize(result.value().size());
            finished();
        });
    });
}

// Opening one row of the list: its record read by id.
void BM_Load(benchmark::State &state)
{
    const QString id = u"id-%1"_s.arg(state.range(0) / 2);
    measure(state, [&id, &state](QObject *context, auto finished) {
        HearingStorage::instance().load(id, context, [finished, &state](StoreResult<std::optional<SavedHearing>> result) {
            if (!result.value())
                state.SkipWithError("the record was not found");
            finished();
        });
    });
}

void BM_Upsert(benchmark::State &state)
{
    const SavedHearing hearing = SavedHearing::createNew(BenchData::typicalRecord(42), u"id-42"_s);
    measure(state, [&hearing](QObject *context, auto finished) {
        HearingStorage::instance().upsert(hearing, context, [finished](StoreResult<void> result) {
            result.rethrow();
            finished();
        });
    });
}

void BM_Remove(benchmark::State &state)
{
    measure(state, [](QObject *context, auto finished) {
        // An id that is not stored: nothing but its lookup.
        HearingStorage::instance().remove(u"id-none"_s, context, [finished](StoreResult<void> result) {
            result.rethrow();
            finished();
        });
    });
}

void BM_SaveDraft(benchmark::State &state)
{
    HearingFormData record = BenchData::typicalRecord(42); // replaces a stored draft
    record.lifestyleReflection.started = false; // the telephone draft alone
    measure(state, [&record](QObject *context, auto finished) {
        DraftHearingStorage::instance().saveDraft(record, u"confirmation"_s, context,
                                                  [finished](StoreResult<bool> result) {
                                                      benchmark::DoNotOptimize(result.value());
                                                      finished();
                                                  });
    });
}

void BM_LoadAllDrafts(benchmark::State &state)
{
    measure(state, [](QObject *context, auto finished) {
        DraftHearingStorage::instance().loadAllDrafts(context, [finished](StoreResult<QList<DraftHearing>> result) {
            show(s_draftsShown, result.takeValue());
            finished();
        });
    });
    s_draftsShown.clear();
    QThreadPool::globalInstance()->waitForDone();
}

void BM_SearchByPhoneLast4(benchmark::State &state)
{
    const QString last4 = DraftHearingStorage::normalizePhone(BenchData::typicalRecord(42).phone).right(4);
    measure(state, [&last4](QObject *context, auto finished) {
        DraftHearingStorage::instance().searchByPhoneLast4(last4, context,
                                                           [finished](StoreResult<QList<DraftHearing>> result) {
                                                               benchmark::DoNotOptimize(result.value().size());
                                                               finished();
                                                           });
    });
}

void BM_DeleteByPhone(benchmark::State &state)
{
    measure(state, [](QObject *context, auto finished) {
        // A number without a draft: nothing but its lookup.
        DraftHearingStorage::instance().deleteByPhone(u"0000"_s, context, [finished](StoreResult<void> result) {
            result.rethrow();
            finished();
        });
    });
}

// A keystroke on the lifestyle page, until its write has reached the disk.
void BM_LifestyleSave(benchmark::State &state)
{
    HearingFormData record = BenchData::typicalRecord(0);
    measure(state, [&record](QObject *context, auto finished) {
        LifestyleDraftStore::save(record, u"lifestyle"_s, context, [finished](bool written) {
            benchmark::DoNotOptimize(written);
            finished();
        });
    });
}

} // namespace

int main(int argc, char **argv)
{
    TimedApplication application(argc, argv);
    const QList<int> sizes = BenchData::storeSizes();
    benchmark::RegisterBenchmark("BM_ParseSavedList", BM_ParseSavedList)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ParseDraftMap", BM_ParseDraftMap)->Unit(benchmark::kMillisecond);
    for (const int saved : sizes) {
        const auto timed = [saved](const char *name, void (*run)(benchmark::State &), int iterations) {
            benchmark::RegisterBenchmark(name, run)->Arg(saved)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(iterations);
        };
        timed("BM_ListRows", BM_ListRows, 5);
        timed("BM_Load", BM_Load, 20);
        timed("BM_Upsert", BM_Upsert, 20);
        timed("BM_Remove", BM_Remove, 20);
        timed("BM_SaveDraft", BM_SaveDraft, 20);
        timed("BM_DeleteByPhone", BM_DeleteByPhone, 20);
        timed("BM_SearchByPhoneLast4", BM_SearchByPhoneLast4, 5);
        timed("BM_LifestyleSave", BM_LifestyleSave, 20);
        if (saved <= 10'000) { // every record parsed: minutes and gigabytes beyond
            timed("BM_LoadAll", BM_LoadAll, 5);
            timed("BM_LoadAllDrafts", BM_LoadAllDrafts, 5);
        }
    }
    const int code = runBenchmarks(argc, argv);
    StoreQueues::waitUntilIdle();
    return code;
}
