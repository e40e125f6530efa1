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
// BM_SearchKeystroke/<case>: one key in the search field, until the page
// shows what it found, painted: the query typed a character at a time, then
// taken back with Backspace to the whole list. The cases: "every_row" (a
// number's 090, nothing removed), "four_digits" (4821: most rows go at the
// first digit), "one_percent" (高橋, a family name on one record in a
// hundred), "none" (nothing matches). "back_max_ms" is the longest Backspace,
// "shown" the rows the whole query left. BM_Reactivate/<changed|unchanged>:
// the window left and activated again, sorted by name and scrolled half way,
// after another copy of the program saved one interview (a different one each
// time, through its own connection) or with nothing stored meanwhile; until
// the changed row is shown and painted.
//
// The UI thread sleeps while it waits for the store's workers (no polling),
// so the wall time is not inflated by a thread spinning on one of the cores.

#include "bench_store_fill.h"
#include "iteration_times.h"
#include "models/saved_hearing.h"
#include "saved/saved_answers_model.h"
#include "services/record_rows.h"
#include "typical_record.h"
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
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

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
    QString path() const { return m_dir.filePath(u"preferences.sqlite3"_s); }
    int drafts() const { return m_saved / 10; }
    int rows() const { return saved() + drafts(); }

private:
    const int m_saved;
    QTemporaryDir m_dir;
    SqlitePreferencesStore m_store;
};

Showroom &showroom(int saved)
{
    return BenchData::storeOfSize<Showroom>(saved);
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

// What the search benchmarks type, one character a keystroke, and then
// take back with Backspace to the whole list.
struct SearchCase
{
    const char *name;
    QString typed;
    // How many rows the whole query leaves, given the rows in the store.
    int (*expected)(int rows);
};

const SearchCase kSearchCases[] = {
    // Every record's number begins with 090: nothing is removed.
    {"every_row", u"090"_s, [](int rows) { return rows; }},
    // A number's last four digits: most rows go at the first digit, a few
    // are left at the fourth.
    {"four_digits", u"4821"_s, [](int) { return -1; }},
    // One family name in a hundred.
    {"one_percent", u"高橋"_s, [](int rows) { return rows / 100; }},
    // Nothing matches: every row goes at the first key.
    {"none", u"該当なし"_s, [](int) { return 0; }},
};

// One key pressed in the search field, as the window system delivers it
// (through the application, which times it): a character or Backspace; then
// the page is painted as it now is.
void pressKey(QLineEdit *search, QWidget *page, const QString &character)
{
    const int key = character.isEmpty() ? int(Qt::Key_Backspace) : 0;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, character);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, character);
    QCoreApplication::sendEvent(search, &press);
    QCoreApplication::sendEvent(search, &release);
    settle();
    page->repaint();
}

// Each iteration is one key: the query is typed a character at a time, then
// removed again with Backspace, round after round. "back_max_ms" is the
// longest Backspace; "shown" the rows the whole query left.
void BM_SearchKeystroke(benchmark::State &state)
{
    const SearchCase &search = kSearchCases[state.range(1)];
    const Showroom &store = showroom(int(state.range(0)));
    QWidget window;
    window.resize(1280, 720);
    auto *list = new SavedHearingsListScreen(&window);
    list->resize(window.size());
    window.show();
    runUntil([list] { return !list->isLoading(); });
    settle();
    auto *field = list->findChild<QLineEdit *>(u"savedSearch"_s);
    QAbstractItemModel *shown = list->table()->model();
    const qsizetype length = search.typed.size();
    qsizetype step = 0; // 0 … length - 1 types, length … 2 length - 1 takes back
    int foundRows = -1;
    double busyMax = 0;
    double backMax = 0;
    double cpuMs = 0;
    IterationTimes times;
    for (auto _ : state) {
        const bool typing = step < length;
        s_application->takeLongestNs();
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = threadCpuMilliseconds();
        pressKey(field, list, typing ? QString(search.typed.at(step)) : QString());
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1e3);
        times.add(ms);
        cpuMs += threadCpuMilliseconds() - cpuStart;
        busyMax = std::max(busyMax, double(s_application->takeLongestNs()) / 1e6);
        if (!typing)
            backMax = std::max(backMax, ms);
        if (step == length - 1)
            foundRows = shown->rowCount();
        if (step == 2 * length - 1 && shown->rowCount() != store.rows()) {
            state.SkipWithError("Backspace did not bring every row back");
            break;
        }
        step = (step + 1) % (2 * length);
    }
    const int expected = search.expected(store.rows());
    if (foundRows >= 0 && expected >= 0 && foundRows != expected)
        state.SkipWithError("the query did not find the rows it should");
    if (foundRows >= 0 && expected < 0 && (foundRows == 0 || foundRows == store.rows()))
        state.SkipWithError("the query removed no rows or all of them");
    times.report(state);
    state.counters["ui_cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
    state.counters["ui_busy_max_ms"] = busyMax;
    state.counters["back_max_ms"] = backMax;
    state.counters["shown"] = foundRows;
    delete list;
}

// Leaving the window and coming back. With "changed" another copy of the
// program has saved one interview meanwhile (a different one each time,
// through a connection of its own, as another process would): until the
// changed row is on screen. Without, nothing was saved and nothing is read.
void BM_Reactivate(benchmark::State &state)
{
    const bool changed = state.range(1) != 0;
    const Showroom &store = showroom(int(state.range(0)));
    QWidget window;
    window.resize(1280, 720);
    auto *list = new SavedHearingsListScreen(&window);
    list->resize(window.size());
    window.show();
    QApplication::setActiveWindow(&window);
    runUntil([list] { return !list->isLoading(); });
    settle();
    // A list sorted by name and scrolled into it, as a reader leaves it.
    list->table()->sortByColumn(SavedAnswersModel::Name, Qt::AscendingOrder);
    list->table()->verticalScrollBar()->setValue(list->table()->verticalScrollBar()->maximum() / 2);
    settle();
    SqlitePreferencesStore otherCopy(store.path());
    double cpuMs = 0;
    double busyMax = 0;
    int round = 0;
    IterationTimes times;
    for (auto _ : state) {
        QApplication::setActiveWindow(nullptr);
        settle();
        QString name;
        if (changed) {
            state.PauseTiming();
            const int index = (round++ * 7) % store.saved();
            HearingFormData record = BenchData::typicalRecord(index);
            name = u"変更 %1"_s.arg(round);
            record.customerName = name;
            const SavedHearing hearing = SavedHearing::createNew(record, u"id-%1"_s.arg(index));
            otherCopy.transact(PreferencesStore::Access::Write, [&](PreferencesStore::Transaction &t) {
                t.putRecord(RecordTable::SavedHearings, RecordRows::rowOf(hearing),
                            PreferencesStore::Transaction::Placement::InPlace);
            });
            state.ResumeTiming();
        }
        s_application->takeLongestNs();
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = threadCpuMilliseconds();
        QApplication::setActiveWindow(&window);
        settle();
        runUntil([list] { return !list->isLoading(); });
        settle();
        list->repaint();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1e3);
        times.add(ms);
        cpuMs += threadCpuMilliseconds() - cpuStart;
        busyMax = std::max(busyMax, double(s_application->takeLongestNs()) / 1e6);
        if (changed && list->table()->model()->match(list->table()->model()->index(0, SavedAnswersModel::Name),
                                                      Qt::DisplayRole, name, 1, Qt::MatchExactly)
                           .isEmpty()) {
            state.SkipWithError("the row changed by the other copy is not shown");
            break;
        }
    }
    times.report(state);
    state.counters["ui_cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
    state.counters["ui_busy_max_ms"] = busyMax;
    delete list;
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
        for (std::size_t c = 0; c < std::size(kSearchCases); ++c) {
            // Whole rounds: every key typed and taken back as often.
            const auto keys = 2 * kSearchCases[c].typed.size();
            benchmark::RegisterBenchmark((std::string("BM_SearchKeystroke/") + kSearchCases[c].name).c_str(),
                                         BM_SearchKeystroke)
                ->Args({saved, qint64(c)})
                ->ArgNames({"saved", ""})
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(benchmark::IterationCount(keys * (24 / keys + 1)));
        }
        for (const int changed : {0, 1}) {
            benchmark::RegisterBenchmark(changed ? "BM_Reactivate/changed" : "BM_Reactivate/unchanged", BM_Reactivate)
                ->Args({saved, changed})
                ->ArgNames({"saved", ""})
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(10);
        }
    }
    const int code = runBenchmarks(argc, argv);
    StoreQueues::waitUntilIdle();
    return code;
}
