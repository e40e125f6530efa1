// Start-up of polanica: the time from process start to the first frame of the
// application's home screen on screen, beside the same for a bare Qt window of
// the same size, measured in one run. Every iteration starts a fresh child
// process of this program: "--child=host" goes through the host's own start-up
// (EngineWindow loading the real app library from the build's data folder),
// "--child=bare" shows a plain QWidget, "--child=text" the home screen's texts
// in plain labels. A child prints "frame" once its first on-screen paint has
// been flushed; the parent's clock runs from starting the process to reading
// that line. The counters give the median of each, the ratio polanica / bare
// window and the ratio polanica / text labels.
//
// Needs a display; under Xvfb, in an optimised build:
//   cmake -S . -B build/release-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPOLANICA_BUILD_TESTS=OFF
//   cmake --build build/release-bench --target bench_host_startup
//   xvfb-run -a build/release-bench/bench/bench_host_startup

#include "engine_project.h"
#include "engine_window.h"
#include "native_host.h"
#include "run_benchmarks.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QProcess>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kIterations = 20;
constexpr int kChildTimeoutMs = 30000;

// Watches the widgets of `window` for the first paint while it is on screen
// (any of them: a view covered by opaque children gets no paint of its own),
// then, once that frame has been flushed, reports it and ends the loop.
class FirstFrameProbe final : public QObject
{
public:
    explicit FirstFrameProbe(QWidget *window)
        : m_window(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_reported && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window && m_window->isVisible()) {
            m_reported = true;
            // Queued: the paint and the flush of this frame finish first.
            QMetaObject::invokeMethod(this, [] {
                std::fputs("frame\n", stdout);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget *m_window;
    bool m_reported = false;
};

int runHostChild(int &argc, char **argv)
{
    // The same steps as host/main.cpp up to the event loop.
    NativeHost::startFontWarmUp();
    NativeHost::startLibraryPreload(QByteArrayLiteral(POLANICA_BENCH_DATA_DIR "/libapp.so").toStdString());
    NativeHost::attachConsole();
    int code = 1;
    {
        QApplication application(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        EngineWindow window(EngineProject::fromDataFolder(QStringLiteral(POLANICA_BENCH_DATA_DIR), {}));
        if (window.create(u"ポラニカアプリ"_s, QPoint(10, 10), QSize(1280, 720))) {
            FirstFrameProbe probe(window.window());
            code = QApplication::exec();
        }
        window.destroy();
    }
    NativeHost::waitForFontWarmUp();
    return code;
}

int runBareChild(int &argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(u"ポラニカアプリ"_s);
    window.setGeometry(10, 10, 1280, 720);
    FirstFrameProbe probe(&window);
    window.show();
    return QApplication::exec();
}

// The home screen's texts in plain labels, in the bundled font registered the
// usual way: what any Qt program pays to show this much Japanese text (font
// lookup set-up, font files, glyphs), without the application.
int runTextChild(int &argc, char **argv)
{
    QApplication application(argc, argv);
    const QString fonts = QStringLiteral(POLANICA_BENCH_DATA_DIR) + u"/assets/fonts/"_s;
    // Without the fonts it would time boxes: no frame, and the parent stops.
    if (QFontDatabase::addApplicationFont(fonts + u"NotoSansJP-Regular.ttf"_s) < 0
        || QFontDatabase::addApplicationFont(fonts + u"NotoSansJP-Bold.ttf"_s) < 0)
        return 1;
    QWidget window;
    window.setWindowTitle(u"ポラニカアプリ"_s);
    window.setGeometry(10, 10, 1280, 720);
    auto *column = new QVBoxLayout(&window);
    const auto add = [column](const QString &text, int pixelSize, int weight) {
        auto *label = new QLabel(text);
        QFont font(u"Noto Sans JP"_s);
        font.setPixelSize(pixelSize);
        font.setWeight(QFont::Weight(weight));
        label->setFont(font);
        label->setWordWrap(true);
        column->addWidget(label);
    };
    add(u"ソラミネ"_s, 24, 700);
    add(u"質問に答えながら、家づくりの希望とこれからの暮らしを整理できます"_s, 15, 400);
    add(u"家づくりの希望を整理する"_s, 15, 700);
    add(u"電話番号の下4桁で再開"_s, 15, 700);
    add(u"保存した回答を見る・直す"_s, 15, 700);
    add(u"名前や電話番号を入れる前でも、この端末に途中の回答を保存できます。\n"
        u"電話番号を入力したあとの一時保存は、下4桁でも再開できます。"_s,
        14, 400);
    column->addStretch(1);
    FirstFrameProbe probe(&window);
    window.show();
    return QApplication::exec();
}

// Milliseconds from starting a child in `mode` to its first frame; negative on failure.
double timeToFirstFrame(const QString &mode)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {u"--child="_s + mode});
    double elapsed = -1;
    while (child.waitForReadyRead(kChildTimeoutMs)) {
        if (child.readAll().contains("frame")) {
            elapsed = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
    }
    if (!child.waitForFinished(kChildTimeoutMs))
        child.kill();
    return elapsed;
}

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const std::size_t middle = samples.size() / 2;
    return samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

// Each iteration starts a bare window, the text labels and then polanica, so
// that all three meet the same machine load; the iteration time is
// polanica's, and the counters give the three medians and the two ratios.
void BM_StartupToFirstFrame(benchmark::State &state)
{
    std::vector<double> bare;
    std::vector<double> text;
    std::vector<double> host;
    for (auto _ : state) {
        const double bareMs = timeToFirstFrame(u"bare"_s);
        const double textMs = timeToFirstFrame(u"text"_s);
        const double hostMs = timeToFirstFrame(u"host"_s);
        if (bareMs < 0 || textMs < 0 || hostMs < 0) {
            state.SkipWithError("a child showed no frame");
            return;
        }
        bare.push_back(bareMs);
        text.push_back(textMs);
        host.push_back(hostMs);
        state.SetIterationTime(hostMs / 1000.0);
    }
    const double bareMedian = median(bare);
    const double textMedian = median(text);
    const double hostMedian = median(host);
    state.counters["bare_qt_ms"] = bareMedian;
    state.counters["text_labels_ms"] = textMedian;
    state.counters["polanica_ms"] = hostMedian;
    state.counters["ratio"] = hostMedian / bareMedian;
    state.counters["ratio_to_text"] = hostMedian / textMedian;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--child=host") == 0)
        return runHostChild(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--child=bare") == 0)
        return runBareChild(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--child=text") == 0)
        return runTextChild(argc, argv);

    QCoreApplication application(argc, argv);
    benchmark::RegisterBenchmark("StartupToFirstFrame", BM_StartupToFirstFrame)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(kIterations);
    return runBenchmarks(argc, argv);
}
