// The saved answers list with a showroom's years of interviews, meaningful in
// an optimised build only:
//   cmake --preset release && cmake --build build/release --target bench_saved_list
//   QT_QPA_PLATFORM=offscreen POLANICA_BENCH_SAVED=1000,10000,50000 build/release/bench/bench_saved_list
//   (with --benchmark_counters_tabular=true for a table)
//
// The store holds the saved hearings given (10,000 unless
// POLANICA_BENCH_SAVED names others) and a tenth as many drafts; the
// benchmarks' argument is the number of saved hearings. BM_OpenList: from
// creating the page in a shown 1280 x 720 window to its first rows painted
// (the time of an iteration), "ui_cpu_ms" the UI thread's CPU time in it,
// "ui_busy_max_ms" the longest the UI thread was busy in one go meanwhile,
// "rss_mb" the memory the process uses with the page open.
// BM_FilterKeystroke: one character typed into the search field, until the
// table shows the rows found and their buttons. BM_Reactivate: the window
// left and activated again with nothing stored meanwhile.
//
// The UI thread sleeps while it waits for the store's workers (no polling),
// so the wall time is not inflated by a thread spinning on one of the cores.

#include "bench_store_fill.h"
#include "iteration_times.h"
#include "run_benchmarks.h"
#include "thread_cpu_clock.h"
#include "screens/saved_hearings_list_screen.h"
#include "services/sqlite_preferences_store.h"
#include "services/store_queues.h"
#include "theme/app_theme.h"
#include "widgets/saved_answers_table.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {


// The application object, timing every event the UI thread handles.
class TimedApplication final : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (QThread::currentThread() != thread() || m_depth > 0)
            return QApplication::notify(receiver, event);
        ++m_depth;
        QElapsedTimer clock;
        clock.start();
        const bool handled = QApplication::notify(receiver, event);
        m_longestNs = std::max(m_longestNs, clock.nsecsElapsed());
        --m_depth;
        return handled;
    }

    qint64 takeLongestNs() { return std::exchange(m_longestNs, 0); }

private:
    qint64 m_longestNs = 0;
    int m_depth = 0;
};

TimedApplication *s_application = nullptr;

double residentMegabytes()
{
    QFile status(u"/proc/self/statm"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.size() > 1 ? double(fields.at(1).toLongLong()) * 4096.0 / (1024.0 * 1024.0) : 0;
}

// The store with `saved` hearings and a tenth as many drafts, installed as
// the preferences store.
class Showroom final
{
public:
    explicit Showroom(int saved)
        : m_saved(saved)
        , m_store(m_dir.filePath(u"preferences.sqlite3"_s))
    {
        BenchData::fillStore(m_store, saved, drafts());
        PreferencesStore::setInstance(&m_store);
    }
    ~Showroom()
    {
        StoreQueues::waitUntilIdle();
        PreferencesStore::setInstance(nullptr);
    }
    Q_DISABLE_COPY_MOVE(Showroom)

    int saved() const { return m_saved; }
    int drafts() const { return m_saved / 10; }
    int rows() const { return saved() + drafts(); }

private:
    const int m_saved;
    QTemporaryDir m_dir;
    SqlitePreferencesStore m_store;
};

// The store of `saved` hearings; one at a time, the previous one dropped.
Showroom &showroom(int saved)
{
    static std::unique_ptr<Showroom> s_showroom;
    if (!s_showroom || s_showroom->saved() != saved) {
        s_showroom.reset();
        s_showroom = std::make_unique<Showroom>(saved);
    }
    return *s_showroom;
}

// Runs the event loop until `done`, sleeping while no event comes.
template<typename Condition>
void runUntil(Condition done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Lets the queued work (the table's buttons, layout, paint) run.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void BM_OpenList(benchmark::State &state)
{
    const Showroom &store = showroom(int(state.range(0)));
    QWidget window;
    window.resize(1280, 720);
    window.show();
    settle();
    double busyMax = 0;
    double rss = 0;
    double cpuMs = 0;
    IterationTimes times;
    for (auto _ : state) {
        s_application->takeLongestNs();
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = threadCpuMilliseconds();
        auto *list = new SavedHearingsListScreen(&window);
        list->resize(window.size());
        list->show();
        runUntil([list] { return !list->isLoading(); });
        settle();
        list->table()->viewport()->repaint();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        times.add(double(clock.nsecsElapsed()) / 1e6);
        cpuMs += threadCpuMilliseconds() - cpuStart;
        busyMax = std::max(busyMax, double(s_application->takeLongestNs()) / 1e6);
        rss = std::max(rss, residentMegabytes());
        if (list->table()->model()->rowCount() != store.rows())
            state.SkipWithError("not every row was shown");
        delete list;
        StoreQueues::waitUntilIdle();
        settle();
    }
    times.report(state);
    state.counters["ui_cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
    state.counters["ui_busy_max_ms"] = busyMax;
    state.counters["rss_mb"] = rss;
}

void BM_FilterKeystroke(benchmark::State &state)
{
    showroom(int(state.range(0)));
    QWidget window;
    window.resize(1280, 720);
    auto *list = new SavedHearingsListScreen(&window);
    list->resize(window.size());
    window.show();
    runUntil([list] { return !list->isLoading(); });
    settle();
    auto *search = list->findChild<QLineEdit *>(u"savedSearch"_s);
    // A name, a reading, then a number's last digits, one character at a time.
    const QString typed = u"山田 太郎"_s;
    qsizetype at = 0;
    double busyMax = 0;
    double cpuMs = 0;
    IterationTimes times;
    for (auto _ : state) {
        if (at == typed.size()) {
            state.PauseTiming();
            search->clear();
            settle();
            at = 0;
            state.ResumeTiming();
        }
        s_application->takeLongestNs();
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = threadCpuMilliseconds();
        search->insert(typed.at(at++));
        settle();
        list->table()->viewport()->repaint();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        times.add(double(clock.nsecsElapsed()) / 1e6);
        cpuMs += threadCpuMilliseconds() - cpuStart;
        busyMax = std::max(busyMax, double(s_application->takeLongestNs()) / 1e6);
    }
    times.report(state);
    state.counters["ui_cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
    state.counters["ui_busy_max_ms"] = busyMax;
}

void BM_Reactivate(benchmark::State &state)
{
    showroom(int(state.range(0)));
    QWidget window;
    window.resize(1280, 720);
    auto *list = new SavedHearingsListScreen(&window);
    list->resize(window.size());
    window.show();
    QApplication::setActiveWindow(&window);
    runUntil([list] { return !list->isLoading(); });
    settle();
    double cpuMs = 0;
    IterationTimes times;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = threadCpuMilliseconds();
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(&window);
        runUntil([list] { return !list->isLoading(); });
        settle();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        times.add(double(clock.nsecsElapsed()) / 1e6);
        cpuMs += threadCpuMilliseconds() - cpuStart;
    }
    times.report(state);
    state.counters["ui_cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}

} // namespace

int main(int argc, char **argv)
{
    TimedApplication application(argc, argv);
    s_application = &application;
    // The program's fonts and icons: the cells are shaped and painted as in the window.
    AppTheme::registerAssets(QStringLiteral(POLANICA_BENCH_ASSETS_DIR));
    AppTheme::apply(application);
    const QList<int> sizes = BenchData::storeSizes();
    for (const int saved : sizes) {
        benchmark::RegisterBenchmark("BM_OpenList", BM_OpenList)->Arg(saved)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
        benchmark::RegisterBenchmark("BM_FilterKeystroke", BM_FilterKeystroke)->Arg(saved)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(25);
        benchmark::RegisterBenchmark("BM_Reactivate", BM_Reactivate)->Arg(saved)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
    }
    const int code = runBenchmarks(argc, argv);
    StoreQueues::waitUntilIdle();
    return code;
}
