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
//
// Saves and removals touch a different stored record each time (BM_Upsert:
// 100 distinct interviews replaced, BM_Remove and BM_DeleteByPhone: stored
// ones removed), so no iteration finds its pages in the connection's cache.
// BM_FirstSave opens the store anew before each save. BM_ColdStart is the
// program's start on a store that is not in the operating system's cache
// (its files dropped with posix_fadvise(POSIX_FADV_DONTNEED), or the whole
// cache when POLANICA_BENCH_DROP_CACHES=1 and /proc/sys/vm/drop_caches can
// be written) with today's automatic copy due: the home screen's draft read
// and the copy queued, then the saved answers list's reads ("list_*_ms", to
// both lists' rows) and a save ("save_*_ms"); "copy_*_ms" is the copy's
// own time and "copy_peak_mb" the most memory the process held above what
// it held before the start (the list's rows included). BM_DailyCopy is the
// copy alone on such a store, with "peak_mb" the memory it took.

#include "models/draft_hearing.h"
#include "models/hearing_form_data.h"
#include "models/saved_hearing.h"
#include "bench_store_fill.h"
#include "iteration_times.h"
#include "run_benchmarks.h"
#include "thread_cpu_clock.h"
#include "typical_record.h"
#include "services/data_backup.h"
#include "services/data_backup_service.h"
#include "services/draft_hearing_storage.h"
#include "services/hearing_storage.h"
#include "services/lifestyle_draft_store.h"
#include "services/sqlite_preferences_store.h"
#include "services/store_queues.h"
#include "utils/clock.h"
#include "utils/json.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <unistd.h>
#endif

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
        , m_path(m_dir.filePath(u"preferences.sqlite3"_s))
        , m_store(std::make_unique<SqlitePreferencesStore>(m_path))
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
    const QString &path() const { return m_path; }
    SqlitePreferencesStore &store() { return *m_store; }

    // As at the program's next start: every connection closed, a new store
    // object on the same file.
    void reopen()
    {
        StoreQueues::waitUntilIdle();
        PreferencesStore::setInstance(nullptr);
        m_store.reset();
        m_store = std::make_unique<SqlitePreferencesStore>(m_path);
        PreferencesStore::setInstance(m_store.get());
    }

private:
    const int m_saved;
    QTemporaryDir m_dir;
    const QString m_path;
    std::unique_ptr<SqlitePreferencesStore> m_store;
};

TemporaryStore &useStore(int saved)
{
    static std::unique_ptr<TemporaryStore> s_store;
    if (!s_store || s_store->saved() != saved) {
        s_store.reset();
        s_store = std::make_unique<TemporaryStore>(saved);
    }
    return *s_store;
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

// The stored interviews that the saves below replace: spread over the whole
// file, none of them the one BM_Load reads or one that a removal takes.
QList<SavedHearing> distinctHearings(int stored, int count)
{
    QList<SavedHearing> hearings;
    for (int i = 0; i < count; ++i) {
        const int index = int((qint64(i) * 7919 + 17) % (stored - 2 * count));
        hearings.append(SavedHearing::createNew(BenchData::typicalRecord(index), u"id-%1"_s.arg(index)));
    }
    return hearings;
}

void BM_Upsert(benchmark::State &state)
{
    const QList<SavedHearing> hearings = distinctHearings(int(state.range(0)), int(state.max_iterations));
    qsizetype next = 0;
    measure(state, [&](QObject *context, auto finished) {
        HearingStorage::instance().upsert(hearings.at(next++ % hearings.size()), context,
                                          [finished](StoreResult<void> result) {
                                              result.rethrow();
                                              finished();
                                          });
    });
}

// The first save after the store was opened: every connection is new.
void BM_FirstSave(benchmark::State &state)
{
    const int stored = int(state.range(0));
    const QList<SavedHearing> hearings = distinctHearings(stored, int(state.max_iterations));
    TemporaryStore &store = useStore(stored);
    qsizetype next = 0;
    QObject context;
    IterationTimes times;
    double cpuMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        store.reopen();
        state.ResumeTiming();
        bool done = false;
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = threadCpuMilliseconds();
        HearingStorage::instance().upsert(hearings.at(next++ % hearings.size()), &context,
                                          [&done](StoreResult<void> result) {
                                              result.rethrow();
                                              done = true;
                                          });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        cpuMs += threadCpuMilliseconds() - cpuStart;
        times.add(double(clock.nsecsElapsed()) / 1e6);
    }
    times.report(state);
    state.counters["ui_cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}

// Stored interviews removed, one after another, from the end of the ids.
void BM_Remove(benchmark::State &state)
{
    const int stored = int(state.range(0));
    int next = 0;
    measure(state, [&](QObject *context, auto finished) {
        HearingStorage::instance().remove(u"id-%1"_s.arg(stored - 1 - next++), context,
                                          [finished](StoreResult<void> result) {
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

// Stored telephone drafts removed, one after another, from the last.
void BM_DeleteByPhone(benchmark::State &state)
{
    const int stored = int(state.range(0));
    int next = 0;
    measure(state, [&](QObject *context, auto finished) {
        const int index = stored + stored / 10 - 1 - next++;
        const QString phone = DraftHearingStorage::normalizePhone(BenchData::typicalRecord(index).phone);
        DraftHearingStorage::instance().deleteByPhone(phone, context, [finished](StoreResult<void> result) {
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

#ifdef Q_OS_LINUX
// The peak of the process's resident memory (VmHWM) is set back to what it
// holds now.
void resetPeakMemory()
{
    QFile clear(u"/proc/self/clear_refs"_s);
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// VmHWM or VmRSS in megabytes.
double memoryMb(const QByteArray &field)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(QByteArray(field + ':')))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

// Drops the store's files from the operating system's cache. No connection
// of this process has them open: closing the descriptor takes no lock of
// SQLite's with it.
void dropFromCache(const QString &database)
{
    if (qEnvironmentVariableIntValue("POLANICA_BENCH_DROP_CACHES") == 1) {
        ::sync();
        QFile drop(u"/proc/sys/vm/drop_caches"_s);
        if (drop.open(QIODevice::WriteOnly) && drop.write("3") == 1)
            return;
    }
    for (const QString &file : QStringList{database, database + u"-wal"_s}) {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}
// What the process has read so far, in megabytes: /proc/self/io's rchar
// (every byte read, from the cache or not) or read_bytes (only those the
// disk gave).
double readMb(const QByteArray &field)
{
    QFile io(u"/proc/self/io"_s);
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith(QByteArray(field + ':')))
            return line.mid(field.size() + 1).trimmed().toDouble() / 1e6;
    }
    return 0;
}
#else
void resetPeakMemory() {}
double memoryMb(const QByteArray &) { return 0; }
double readMb(const QByteArray &) { return 0; }
void dropFromCache(const QString &) {}
#endif

// As the program starts on a store not in the operating system's cache, with
// today's copy due: a new store object on the file, no copy kept yet, the
// file dropped from the cache and the peak of memory set back. Gives the
// memory in use then (VmRSS, MB).
double startCold(TemporaryStore &store)
{
    store.reopen();
    QDir(DataBackup::folderFor(store.store())).removeRecursively();
    dropFromCache(store.path());
    resetPeakMemory();
    return memoryMb("VmRSS");
}

// The program's start on a cold store with today's automatic copy due; see
// the top of this file.
void BM_ColdStart(benchmark::State &state)
{
    const int stored = int(state.range(0));
    TemporaryStore &store = useStore(stored);
    const QList<SavedHearing> hearings = distinctHearings(stored, int(state.max_iterations) + 1);
    qsizetype next = hearings.size() - 1;
    QObject context;
    IterationTimes list;
    IterationTimes save;
    IterationTimes copy;
    double cpuMs = 0;
    double peakMb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = startCold(store);
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        const double cpuStart = threadCpuMilliseconds();
        int pending = 4;
        double listMs = 0;
        double saveMs = 0;
        int lists = 2;
        const auto listed = [&] {
            if (--lists == 0)
                listMs = double(clock.nsecsElapsed()) / 1e6;
            --pending;
        };
        // The home screen: the machine's draft, then today's copy.
        LifestyleDraftStore::load(&context, [&pending](StoreResult<std::optional<LifestyleDraft>> draft) {
            benchmark::DoNotOptimize(draft.isOk());
            --pending;
        });
        DataBackupService::keepDailyCopy();
        // The saved answers list, opened at once, and a save made from it.
        HearingStorage::instance().listRows(&context, [&](StoreResult<QList<StoredRecord>> rows) {
            benchmark::DoNotOptimize(rows.value().size());
            listed();
        });
        DraftHearingStorage::instance().listRows(&context, [&](StoreResult<QList<StoredRecord>> rows) {
            benchmark::DoNotOptimize(rows.value().size());
            listed();
        });
        HearingStorage::instance().upsert(hearings.at(next-- % hearings.size()), &context,
                                          [&](StoreResult<void> result) {
                                              result.rethrow();
                                              saveMs = double(clock.nsecsElapsed()) / 1e6;
                                              --pending;
                                          });
        while (pending > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        cpuMs += threadCpuMilliseconds() - cpuStart;
        StoreQueues::waitUntilIdle();
        const double copyMs = double(clock.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        if (DataBackup::dailyCopies(DataBackup::folderFor(store.store())).isEmpty())
            state.SkipWithError("no automatic copy was made");
        list.add(listMs);
        save.add(saveMs);
        copy.add(copyMs);
        peakMb = std::max(peakMb, memoryMb("VmHWM") - before);
        state.ResumeTiming();
    }
    list.report(state, "list_");
    save.report(state, "save_");
    copy.report(state, "copy_");
    state.counters["copy_peak_mb"] = peakMb;
    state.counters["ui_cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}

// Today's automatic copy alone, of a store just opened and not in the
// operating system's cache: its time, the most memory the process held
// meanwhile above what it held before, and how much it read ("read_mb",
// from the cache or the disk; "disk_read_mb", from the disk) beside the
// size of the store's file ("file_mb").
void BM_DailyCopy(benchmark::State &state)
{
    TemporaryStore &store = useStore(int(state.range(0)));
    IterationTimes times;
    double peakMb = 0;
    double read = 0;
    double diskRead = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = startCold(store);
        const double readBefore = readMb("rchar");
        const double diskReadBefore = readMb("read_bytes");
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        DataBackupService::keepDailyCopy();
        StoreQueues::waitUntilIdle();
        times.add(double(clock.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        if (DataBackup::dailyCopies(DataBackup::folderFor(store.store())).isEmpty())
            state.SkipWithError("no automatic copy was made");
        peakMb = std::max(peakMb, memoryMb("VmHWM") - before);
        read = std::max(read, readMb("rchar") - readBefore);
        diskRead = std::max(diskRead, readMb("read_bytes") - diskReadBefore);
        state.ResumeTiming();
    }
    times.report(state);
    state.counters["peak_mb"] = peakMb;
    state.counters["read_mb"] = read;
    state.counters["disk_read_mb"] = diskRead;
    state.counters["file_mb"] = double(QFileInfo(store.path()).size()) / 1e6;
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
        timed("BM_Upsert", BM_Upsert, 100);
        timed("BM_FirstSave", BM_FirstSave, 10);
        timed("BM_Remove", BM_Remove, 20);
        timed("BM_SaveDraft", BM_SaveDraft, 20);
        timed("BM_DeleteByPhone", BM_DeleteByPhone, 20);
        timed("BM_SearchByPhoneLast4", BM_SearchByPhoneLast4, 5);
        timed("BM_LifestyleSave", BM_LifestyleSave, 20);
        timed("BM_ColdStart", BM_ColdStart, 5);
        timed("BM_DailyCopy", BM_DailyCopy, 3);
        if (saved <= 10'000) { // every record parsed: minutes and gigabytes beyond
            timed("BM_LoadAll", BM_LoadAll, 5);
            timed("BM_LoadAllDrafts", BM_LoadAllDrafts, 5);
        }
    }
    const int code = runBenchmarks(argc, argv);
    StoreQueues::waitUntilIdle();
    return code;
}
