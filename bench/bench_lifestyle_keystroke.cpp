// One keystroke in a lifestyle answer field, as the UI thread sees it: the
// model follows the text, the page's state is refreshed, the draft save is
// queued, and (on the page) the layout and the paint that the key causes are
// done. The draft writer runs on its own thread against a real SQLite
// preferences store that holds 10 or 1,000 saved hearings (or the numbers
// POLANICA_BENCH_SAVED names), with a tenth as many telephone drafts, kept
// one row each as the program keeps them.
//
//   build/<preset>/bench/bench_lifestyle_keystroke
//
// Reported per keystroke: the mean (Google Benchmark's time column), the
// median and 99th percentile in milliseconds (counters p50_ms, p99_ms), and
// the UI thread's CPU time (ui_cpu_ms); for the controller and the page also
// the time until the draft the key queued was written ("write_*_ms").

#include "bench_store_fill.h"
#include "iteration_times.h"
#include "models/hearing_form_data.h"
#include "run_benchmarks.h"
#include "thread_cpu_clock.h"
#include "interview/lifestyle_intro_controller.h"
#include "interview/lifestyle_intro_host.h"
#include "screens/lifestyle_intro_screen.h"
#include "services/lifestyle_draft_store.h"
#include "services/sqlite_preferences_store.h"
#include "theme/app_theme.h"
#include "theme/app_typography.h"
#include "widgets/input_text_edit.h"
#include "widgets/text_edit_line_range.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A record as full as a real interview gets.
HearingFormData filledRecord(int index)
{
    HearingFormData record;
    record.customerName = u"山田 太郎 %1"_s.arg(index);
    record.customerFurigana = u"やまだ たろう"_s;
    record.phone = u"090-1234-%1"_s.arg(index % 10000, 4, 10, QChar(u'0'));
    record.email = u"taro%1@example.jp"_s.arg(index);
    record.currentAddress = u"東京都世田谷区桜丘1-2-3"_s;
    record.projectSite = u"神奈川県横浜市青葉区美しが丘4-5-6"_s;
    record.familyStructure = u"夫婦、子ども2人"_s;
    const QString wish = u"・広いリビング\n・吹き抜け\n・床暖房\n補足: 家族が自然に集まる明るい空間にしたい。"_s;
    record.wishBuildingOverall = wish;
    record.wishLayout = wish;
    record.wishLdk = wish;
    record.wishKitchen = wish;
    record.wishStorage = wish;
    record.otherMemo = QString(u"打ち合わせメモ。"_s).repeated(40);
    LifestyleReflection &r = record.lifestyleReflection;
    r.started = true;
    r.opening = u"休日に家族と映画を見たい"_s;
    r.activity = u"映画を見たい"_s;
    r.companions = u"家族と、友人と"_s;
    r.values = u"周囲を気にせず楽しむこと"_s;
    for (int i = 0; i < 4; ++i)
        r.hobbies.append(LifestyleHobby(u"id-%1"_s.arg(i), u"ご本人"_s, u"家族%1"_s.arg(i + 1), u"読書と料理"_s,
                                        u"キッチンで一緒に作りたい"_s, i % 2 == 1));
    r.regenerateStory();
    return record;
}

class NullHost final : public LifestyleIntroHost
{
public:
    bool isPageMounted() const override { return true; }
    void confirmReplaceDraft(std::function<void(bool)>) override {}
    void confirmSuggestions(const QStringList &, std::function<void(bool)>) override {}
    void confirmRegenerate(std::function<void(bool)>) override {}
    void askStoryText(const QString &, std::function<void(std::optional<QString>)>) override {}
    void showHobbyRemoved(std::function<void()>) override {}
    void openBasicInfo(std::function<void()>) override {}
    void closePage(std::optional<bool>) override {}
    void closeToFirstPage() override {}
};

// A temporary SQLite preferences store holding `savedCount` saved hearings
// and a tenth as many drafts, as rows.
class StoreFixture
{
public:
    explicit StoreFixture(int savedCount)
        : m_store(m_dir.filePath(u"preferences.sqlite3"_s))
    {
        BenchData::fillStore(m_store, savedCount, savedCount / 10);
        PreferencesStore::setInstance(&m_store);
    }
    ~StoreFixture()
    {
        LifestyleDraftStore::waitForPendingWrites();
        QCoreApplication::processEvents();
        PreferencesStore::setInstance(nullptr);
    }
    Q_DISABLE_COPY_MOVE(StoreFixture)

private:
    QTemporaryDir m_dir;
    SqlitePreferencesStore m_store;
};

// Lets the draft writer catch up, as it does between real keystrokes, and
// delivers its replies to the page.
void drain()
{
    LifestyleDraftStore::waitForPendingWrites();
    QCoreApplication::processEvents();
}

// drain(), timed: how long the draft the key queued took to be written.
class TimedDrain final
{
public:
    void operator()()
    {
        const auto start = std::chrono::steady_clock::now();
        LifestyleDraftStore::waitForPendingWrites();
        m_times.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        QCoreApplication::processEvents();
    }
    void report(benchmark::State &state) { m_times.report(state, "write_"); }

private:
    IterationTimes m_times;
};

void reportPercentiles(benchmark::State &state, std::vector<double> &samples)
{
    std::sort(samples.begin(), samples.end());
    if (samples.empty())
        return;
    const auto at = [&samples](double q) { return samples[std::size_t(q * double(samples.size() - 1))]; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
}

// One key into `field` per iteration, timed with what it leaves for later on
// this thread: the layouts it asked for (a layout may ask its parent's),
// then the paint of what changed in `window`, which the window's update
// request would do before the next frame; sent here at once, so no frame
// timer is waited for. `between` runs untimed after each key.
template <typename Between>
void typeKeys(benchmark::State &state, QWidget *field, QWidget *window, Between between)
{
    std::vector<double> samples;
    double cpuMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuMilliseconds();
        QTest::keyClick(field, Qt::Key_A);
        for (int pass = 0; pass < 4; ++pass)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QEvent paint(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(window, &paint);
        const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuMs += threadCpuMilliseconds() - cpuStart;
        state.SetIterationTime(elapsed);
        samples.push_back(elapsed * 1000.0);
        between();
    }
    reportPercentiles(state, samples);
    state.counters["ui_cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}

// The controller alone: model update, refresh signal, queued save.
void BM_ControllerKeystroke(benchmark::State &state)
{
    StoreFixture store(int(state.range(0)));
    HearingFormData record = filledRecord(0);
    NullHost host;
    LifestyleIntroController controller(record, false, u"basic_info"_s, host);
    controller.prepare();
    drain();

    std::vector<double> samples;
    TimedDrain written;
    QString text = record.lifestyleReflection.values;
    for (auto _ : state) {
        text += u'あ';
        const auto start = std::chrono::steady_clock::now();
        controller.setAnswer(u"values"_s, text);
        const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        samples.push_back(elapsed * 1000.0);
        written();
    }
    reportPercentiles(state, samples);
    written.report(state);
}

// The whole page: a key press in the opening field, through the text field,
// the controller and the refresh of the page around it.
void BM_PageKeystroke(benchmark::State &state)
{
    StoreFixture store(int(state.range(0)));
    HearingFormData record = filledRecord(0);
    record.lifestyleReflection.step = 0;
    LifestyleIntroScreen page(record, false, u"basic_info"_s);
    page.resize(1280, 720);
    page.show();
    QPlainTextEdit *field = page.findChild<QPlainTextEdit *>(u"lifestyle-opening"_s);
    if (!field) {
        state.SkipWithError("no opening field");
        return;
    }
    field->setFocus();
    field->moveCursor(QTextCursor::End);
    drain();

    TimedDrain written;
    typeKeys(state, field, &page, [&written] { written(); });
    written.report(state);
}

// The floor under BM_PageKeystroke: the same key into a bare text field of
// the same size and style alone in a window, measured the same way; what
// the page adds is the difference.
void BM_BareFieldKeystroke(benchmark::State &state)
{
    QWidget window;
    window.resize(1280, 720);
    auto *field = new InputTextEdit(4, &window);
    field->setProperty("variant", u"field"_s);
    field->setFont(AppTypography::font(AppTypography::input));
    field->setHint(u"思い浮かんだ言葉を、自由に書いてください"_s);
    new TextEditLineRange(field, 4, 7);
    field->setTextFromCode(filledRecord(0).lifestyleReflection.opening);
    field->setGeometry(40, 120, 800, field->sizeHint().height());
    window.show();
    field->setFocus();
    field->moveCursor(QTextCursor::End);
    QCoreApplication::processEvents();

    typeKeys(state, field, &window, [] { QCoreApplication::processEvents(); });
}

} // namespace

BENCHMARK(BM_BareFieldKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(500);

int main(int argc, char **argv)
{
    QList<int> sizes{10, 1000};
    if (qEnvironmentVariableIsSet("POLANICA_BENCH_SAVED"))
        sizes = BenchData::storeSizes();
    for (const int saved : sizes) {
        for (const auto &[name, run] : {std::pair{"BM_ControllerKeystroke", &BM_ControllerKeystroke},
                                        std::pair{"BM_PageKeystroke", &BM_PageKeystroke}})
            benchmark::RegisterBenchmark(name, run)->Arg(saved)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(500);
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    AppTheme::registerAssets(QStringLiteral(POLANICA_BENCH_ASSETS_DIR));
    AppTheme::apply(app);
    return runBenchmarks(argc, argv);
}
