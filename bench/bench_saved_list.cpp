// The saved answers list with a showroom's years of interviews, meaningful in
// an optimised build only:
//   cmake -S . -B build/release-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPOLANICA_BUILD_TESTS=OFF
//   cmake --build build/release-bench --target bench_saved_list
//   QT_QPA_PLATFORM=offscreen build/release-bench/bench/bench_saved_list
//
// The store holds 10,000 saved hearings and 1,000 drafts. BM_OpenList: from
// creating the page in a shown 1280 x 720 window to its first rows painted
// (the time of an iteration), "ui_busy_max_ms" the longest the UI thread was
// busy in one go meanwhile, "rss_mb" the memory the process uses with the page
// open. BM_FilterKeystroke: one character typed into the search field, until
// the table shows the rows found and their buttons.

#include "models/draft_hearing.h"
#include "models/saved_hearing.h"
#include "run_benchmarks.h"
#include "screens/saved_hearings_list_screen.h"
#include "services/draft_hearing_storage.h"
#include "services/hearing_storage.h"
#include "services/sqlite_preferences_store.h"
#include "services/store_queues.h"
#include "typical_record.h"
#include "utils/json.h"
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

constexpr int kSaved = 10'000;
constexpr int kDrafts = 1'000;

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

// The store, filled once for every benchmark.
class Showroom final
{
public:
    Showroom()
        : m_store(m_dir.filePath(u"preferences.sqlite3"_s))
    {
        Json saved = Json::array();
        for (int i = 0; i < kSaved; ++i)
            saved.push_back(SavedHearing::createNew(BenchData::typicalRecord(i), u"id-%1"_s.arg(i)).toJson());
        Json drafts = Json::object();
        for (int i = 0; i < kDrafts; ++i) {
            const HearingFormData record = BenchData::typicalRecord(kSaved + i);
            const QString key = DraftHearingStorage::normalizePhone(record.phone);
            drafts[JsonUtil::toStd(key)] = DraftHearing(key, u"plan_overview"_s, record.toBasicInfoJson(),
                                                         record.toPlanOverviewJson(),
                                                         LocalDateTime::fromMSecsSinceEpoch(qint64(i) * 60'000))
                                                .toJson();
        }
        const std::string savedText = JsonUtil::dump(saved);
        const std::string draftsText = JsonUtil::dump(drafts);
        m_store.write(HearingStorage::kStorageKey.toString(), QByteArrayView(savedText.data(), qsizetype(savedText.size())));
        m_store.write(DraftHearingStorage::kStorageKey.toString(),
                      QByteArrayView(draftsText.data(), qsizetype(draftsText.size())));
        PreferencesStore::setInstance(&m_store);
    }
    ~Showroom() { PreferencesStore::setInstance(nullptr); }
    Q_DISABLE_COPY_MOVE(Showroom)

private:
    QTemporaryDir m_dir;
    SqlitePreferencesStore m_store;
};

Showroom &showroom()
{
    static Showroom s_showroom;
    return s_showroom;
}

// Runs the event loop until `done`.
template<typename Condition>
void runUntil(Condition done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

// Lets the queued work (the table's buttons) run.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void BM_OpenList(benchmark::State &state)
{
    showroom();
    QWidget window;
    window.resize(1280, 720);
    window.show();
    settle();
    double busyMax = 0;
    double rss = 0;
    for (auto _ : state) {
        s_application->takeLongestNs();
        QElapsedTimer clock;
        clock.start();
        auto *list = new SavedHearingsListScreen(&window);
        list->resize(window.size());
        list->show();
        runUntil([list] { return !list->isLoading(); });
        settle();
        list->table()->viewport()->repaint();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        busyMax = std::max(busyMax, double(s_application->takeLongestNs()) / 1e6);
        rss = std::max(rss, residentMegabytes());
        if (list->table()->model()->rowCount() != kSaved + kDrafts)
            state.SkipWithError("not every row was shown");
        delete list;
        StoreQueues::waitUntilIdle();
        settle();
    }
    state.counters["ui_busy_max_ms"] = busyMax;
    state.counters["rss_mb"] = rss;
}

void BM_FilterKeystroke(benchmark::State &state)
{
    showroom();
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
        search->insert(typed.at(at++));
        settle();
        list->table()->viewport()->repaint();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        busyMax = std::max(busyMax, double(s_application->takeLongestNs()) / 1e6);
    }
    state.counters["ui_busy_max_ms"] = busyMax;
}

} // namespace

BENCHMARK(BM_OpenList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(25);

int main(int argc, char **argv)
{
    TimedApplication application(argc, argv);
    s_application = &application;
    const int code = runBenchmarks(argc, argv);
    StoreQueues::waitUntilIdle();
    return code;
}
