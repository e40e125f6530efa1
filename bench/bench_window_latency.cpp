// The real program under X: from an input event the X server takes (XTest,
// as from a keyboard or mouse) to the pixels it changes on screen, read back
// from the server. Each iteration starts polanica afresh on a store of the
// given size (POLANICA_BENCH_SAVED, default 10,000 and 100,000 saved
// interviews, and a tenth as many drafts), then, as a user who starts the
// program and goes straight to the list:
// - clicks "保存した回答を見る・直す" as soon as the home screen is on screen:
//   "open_*" from the click until the list's rows are on screen as they are
//   once everything has settled ("open_first_change_ms": to the first pixel
//   that changed at all, the page or its spinner);
// - clicks the search field and types "5" (about half the rows go, the
//   newest among them, as with the first digit of a number): "key_*" from
//   the key press to the rows found on screen.
// Each is given as min, median and max over the iterations, with the CPU
// time of the program's UI thread from the input to the pixels ("*_ui_cpu_ms",
// median). "start_frame_ms" is the time from starting the process to its
// first frame. With "copy_due" the day's automatic copy of the data is still
// to be made (the day's first start); without, it was made by an earlier
// start.
//
// The settled pictures come from a first run that is not counted, which
// waits until nothing has changed for a while. The places to click are those
// of the program's own widgets, laid out once in a child of this program.
//
// Needs a display without a window manager and an optimised build:
//   cmake --preset release -DPOLANICA_BUILD_BENCHMARKS=ON && cmake --build build/release -j 4
//   xvfb-run -a -s '-screen 0 1920x1080x24' build/release/bench/bench_window_latency
//   (POLANICA_BENCH_SAVED=10000,50000,100000 for other sizes)

#include "bench_store_fill.h"
#include "main.h"
#include "run_benchmarks.h"
#include "screens/saved_hearings_list_screen.h"
#include "services/sqlite_preferences_store.h"
#include "services/store_queues.h"
#include "widgets/saved_answers_table.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kDataDir = QStringLiteral(POLANICA_BENCH_DATA_DIR);
const QString kProgram = QStringLiteral(POLANICA_BENCH_PROGRAM);
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;
constexpr qint64 kTimeoutMs = 120'000;
// Nothing changed on screen for this long: the page has settled.
constexpr qint64 kQuietMs = 1500;

// Where the program's controls are, in the window.
struct Places
{
    QPoint listButton;
    QPoint searchField;
    // The rows of the list, which the pictures compare.
    QRect rows;
    // A place where the pointer changes nothing.
    QPoint rest;
};

// --- The child that lays out the program's pages offscreen. ---------------

template<typename Condition>
bool runUntil(Condition done, qint64 timeoutMs = kTimeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

QPoint centreIn(const QWidget *widget, const QWidget *window)
{
    return widget->mapTo(window, widget->rect().center());
}

int runProbe(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setGeometry(0, 0, kWindowWidth, kWindowHeight);
    const QByteArray assets = (kDataDir + u"/assets"_s).toUtf8();
    QWidget *root = polanica_app_create_root(0, nullptr, assets.constData(), &window);
    if (!root)
        return 1;
    root->setGeometry(0, 0, kWindowWidth, kWindowHeight);
    window.show();
    auto *listButton = root->findChild<QAbstractButton *>(u"openSavedAnswersButton"_s);
    if (!listButton || !runUntil([listButton] { return listButton->isVisible(); }))
        return 1;
    QTextStream out(stdout);
    const QPoint button = centreIn(listButton, &window);
    out << "list " << button.x() << ' ' << button.y() << '\n';
    listButton->click();
    SavedHearingsListScreen *list = nullptr;
    if (!runUntil([&] {
            list = root->findChild<SavedHearingsListScreen *>();
            return list && list->isVisible() && !list->isLoading();
        }))
        return 1;
    QCoreApplication::processEvents();
    auto *search = list->findChild<QLineEdit *>(u"savedSearch"_s);
    if (!search)
        return 1;
    const QPoint field = centreIn(search, &window);
    out << "search " << field.x() << ' ' << field.y() << '\n';
    const QWidget *viewport = list->table()->viewport();
    const QRect rows(viewport->mapTo(&window, QPoint(0, 0)), viewport->size());
    out << "rows " << rows.x() << ' ' << rows.y() << ' ' << rows.width() << ' ' << rows.height() << '\n';
    // The title of the app bar: no hover, no tool tip.
    out << "rest " << kWindowWidth / 2 << ' ' << 8 << '\n';
    out.flush();
    StoreQueues::waitUntilIdle();
    return 0;
}

// --- The parent: the program under X. -------------------------------------

double nowMs(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// The CPU time of a process's main thread, which runs its event loop.
double uiThreadCpuMs(qint64 pid)
{
    QFile schedstat(u"/proc/%1/task/%1/schedstat"_s.arg(pid));
    if (schedstat.open(QIODevice::ReadOnly))
        return double(schedstat.readAll().split(' ').value(0).toLongLong()) / 1e6;
    return 0;
}

// The program's windows come and go: a request about one that has gone
// (its damage object went with it) fails, and that is no error here.
int ignoreXError(Display *, XErrorEvent *)
{
    return 0;
}

class XSession final
{
public:
    XSession()
        : m_display(XOpenDisplay(nullptr))
    {
        XSetErrorHandler(ignoreXError);
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        if (!m_display)
            return;
        m_ready = XTestQueryExtension(m_display, &event, &error, &major, &minor)
                  && XDamageQueryExtension(m_display, &m_damageEvent, &error);
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
    }
    ~XSession()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    Q_DISABLE_COPY_MOVE(XSession)

    bool ready() const { return m_ready; }
    Display *display() const { return m_display; }
    int damageEvent() const { return m_damageEvent; }

private:
    Display *m_display;
    int m_damageEvent = 0;
    bool m_ready = false;
};

// One run of the program: its process, its window and what changes in it.
class ProgramRun final
{
public:
    ProgramRun(XSession &x, const QProcessEnvironment &environment)
        : m_x(x)
        , m_display(x.display())
    {
        m_title = XInternAtom(m_display, "_NET_WM_NAME", False);
        m_utf8 = XInternAtom(m_display, "UTF8_STRING", False);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_clock.start();
        m_process.start(kProgram, {});
    }
    ~ProgramRun()
    {
        close();
        if (m_damage)
            XDamageDestroy(m_display, m_damage);
        XSync(m_display, False);
    }
    Q_DISABLE_COPY_MOVE(ProgramRun)

    qint64 pid() const { return m_process.processId(); }
    const QElapsedTimer &clock() const { return m_clock; }

    // Waits for the window to be mapped and painted; the time from the start.
    std::optional<double> waitForFirstFrame()
    {
        // Every new top-level window is watched from its creation, so that
        // no frame drawn before the program's is known by its name is missed.
        std::vector<std::pair<Window, Damage>> watched;
        while (!m_window) {
            XEvent event;
            if (!nextEvent(&event, kTimeoutMs))
                return std::nullopt;
            if (event.type == CreateNotify)
                watched.emplace_back(event.xcreatewindow.window,
                                     XDamageCreate(m_display, event.xcreatewindow.window, XDamageReportNonEmpty));
            if (event.type == MapNotify && isProgramWindow(event.xmap.window)) {
                m_window = event.xmap.window;
                for (const auto &[window, damage] : watched) {
                    if (window == m_window)
                        m_damage = damage;
                    else
                        XDamageDestroy(m_display, damage);
                }
                if (!m_damage)
                    m_damage = XDamageCreate(m_display, m_window, XDamageReportNonEmpty);
                Window child;
                XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), 0, 0, &m_origin.rx(),
                                      &m_origin.ry(), &child);
            }
        }
        // The host shows the window once its first frame is drawn: what the
        // server holds now is that frame, or it follows at once.
        if (!waitForDamage(kTimeoutMs))
            return std::nullopt;
        return nowMs(m_clock);
    }

    void moveTo(QPoint place)
    {
        XTestFakeMotionEvent(m_display, -1, m_origin.x() + place.x(), m_origin.y() + place.y(), CurrentTime);
        XSync(m_display, False);
    }
    void click(QPoint place)
    {
        moveTo(place);
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XFlush(m_display);
    }
    void pressKey(KeySym key)
    {
        const KeyCode code = XKeysymToKeycode(m_display, key);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        XFlush(m_display);
    }

    QByteArray picture(const QRect &area)
    {
        XImage *image = XGetImage(m_display, m_window, area.x(), area.y(), uint(area.width()), uint(area.height()),
                                  AllPlanes, ZPixmap);
        if (!image)
            return {};
        QByteArray bytes(image->data, qsizetype(image->bytes_per_line) * image->height);
        XDestroyImage(image);
        return bytes;
    }

    // Waits until the pixels of `area` are `expected`; the time then, and in
    // `firstChange` the time of the first change after `since`.
    std::optional<double> waitForPicture(const QRect &area, const QByteArray &expected, double *firstChange)
    {
        const double deadline = nowMs(m_clock) + kTimeoutMs;
        for (;;) {
            const QByteArray seen = picture(area);
            if (seen == expected)
                return nowMs(m_clock);
            if (!waitForDamage(qint64(deadline - nowMs(m_clock)))) {
                // For a look at what differs.
                const QString folder = QDir::tempPath();
                for (const auto &[name, bytes] : {std::pair{"expected", &expected}, std::pair{"seen", &seen}}) {
                    const QImage image(reinterpret_cast<const uchar *>(bytes->constData()), area.width(), area.height(),
                                       QImage::Format_RGB32);
                    image.save(folder + u"/bench_window_latency-"_s + QString::fromLatin1(name) + u".png"_s);
                }
                std::fprintf(stderr, "bench_window_latency: the pictures are in %s\n", qPrintable(folder));
                return std::nullopt;
            }
            if (firstChange && *firstChange < 0)
                *firstChange = nowMs(m_clock);
        }
    }

    // Waits until `area` has not changed for `quietMs`, and returns it.
    // With `changeFirst` it first waits for it to differ from `before` at
    // all (a program busy with the input paints nothing meanwhile).
    QByteArray settledPicture(const QRect &area, qint64 quietMs, const QByteArray &before = {})
    {
        QByteArray last = picture(area);
        if (!before.isEmpty()) {
            const double deadline = nowMs(m_clock) + kTimeoutMs;
            while (last == before) {
                if (!waitForDamage(qint64(deadline - nowMs(m_clock))))
                    return {};
                last = picture(area);
            }
        }
        QElapsedTimer unchanged;
        unchanged.start();
        while (unchanged.elapsed() < quietMs) {
            if (waitForDamage(quietMs - unchanged.elapsed())) {
                QByteArray now = picture(area);
                if (now != last) {
                    last = std::move(now);
                    unchanged.restart();
                }
            }
        }
        return last;
    }

    // The same, and then as long again: a program that stops painting while
    // it is busy (a spinner standing still) is not taken for one that has
    // settled.
    QByteArray finalPicture(const QRect &area, qint64 quietMs, const QByteArray &before = {})
    {
        QByteArray first = settledPicture(area, quietMs, before);
        for (;;) {
            QByteArray again = settledPicture(area, quietMs);
            if (first.isEmpty() || again == first)
                return first;
            first = std::move(again);
        }
    }

    // Asks the window to close as a window manager does; kills the program
    // if it has not ended soon after.
    void close()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        if (m_window) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = m_window;
            event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = long(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(m_display, m_window, False, NoEventMask, &event);
            XSync(m_display, False);
        }
        if (!m_process.waitForFinished(60'000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

private:
    bool isProgramWindow(Window window)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char *value = nullptr;
        if (XGetWindowProperty(m_display, window, m_title, 0, 256, False, m_utf8, &type, &format, &count, &after,
                               &value)
                != Success
            || !value)
            return false;
        const bool ours = QString::fromUtf8(reinterpret_cast<const char *>(value), qsizetype(count))
                          == u"ポラニカアプリ";
        XFree(value);
        return ours;
    }

    // The next X event within `timeoutMs`.
    bool nextEvent(XEvent *event, qint64 timeoutMs)
    {
        const double deadline = nowMs(m_clock) + double(timeoutMs);
        const int fd = ConnectionNumber(m_display);
        while (!XPending(m_display)) {
            const double left = deadline - nowMs(m_clock);
            if (left <= 0 || m_process.state() == QProcess::NotRunning)
                return false;
            fd_set read;
            FD_ZERO(&read);
            FD_SET(fd, &read);
            timeval wait{0, std::min<long>(long(left * 1000), 50'000)};
            select(fd + 1, &read, nullptr, nullptr, &wait);
        }
        XNextEvent(m_display, event);
        return true;
    }

    // Waits for the window's pixels to change; every change reported so
    // far is taken.
    bool waitForDamage(qint64 timeoutMs)
    {
        XEvent event;
        for (;;) {
            if (!nextEvent(&event, timeoutMs))
                return false;
            if (event.type == m_x.damageEvent() + XDamageNotify
                && reinterpret_cast<const XDamageNotifyEvent &>(event).drawable == m_window) {
                XDamageSubtract(m_display, m_damage, None, None);
                // Whatever else is queued is the same frame.
                while (XCheckTypedEvent(m_display, m_x.damageEvent() + XDamageNotify, &event)) {
                }
                return true;
            }
        }
    }

    XSession &m_x;
    Display *m_display;
    QProcess m_process;
    QElapsedTimer m_clock;
    Atom m_title = None;
    Atom m_utf8 = None;
    Window m_window = 0;
    Damage m_damage = 0;
    QPoint m_origin;
};

class MedianMinMax final
{
public:
    void add(double value) { m_values.push_back(value); }
    void report(benchmark::State &state, const std::string &name) const
    {
        if (m_values.empty())
            return;
        std::vector<double> sorted = m_values;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t middle = sorted.size() / 2;
        const double median = sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
        state.counters[name + "_min_ms"] = sorted.front();
        state.counters[name + "_median_ms"] = median;
        state.counters[name + "_max_ms"] = sorted.back();
    }
    double median() const
    {
        std::vector<double> sorted = m_values;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0 : sorted[sorted.size() / 2];
    }

private:
    std::vector<double> m_values;
};

// A store of `saved` interviews in a data folder of its own, and the
// program's environment on it.
class Showroom final
{
public:
    explicit Showroom(int saved)
        : m_saved(saved)
    {
        const QString folder = m_dir.filePath(u"data/Soramine/Polanica"_s);
        QDir().mkpath(folder);
        SqlitePreferencesStore store(folder + u"/preferences.sqlite3"_s);
        BenchData::fillStore(store, saved, saved / 10);
        m_backups = folder + u"/backups"_s;
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(u"XDG_DATA_HOME"_s, m_dir.filePath(u"data"_s));
        m_environment.insert(u"XDG_CONFIG_HOME"_s, m_dir.filePath(u"config"_s));
        m_environment.insert(u"XDG_CACHE_HOME"_s, m_dir.filePath(u"cache"_s));
        m_environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        m_environment.remove(u"QT_SCALE_FACTOR"_s);
    }
    Q_DISABLE_COPY_MOVE(Showroom)

    int saved() const { return m_saved; }
    const QProcessEnvironment &environment() const { return m_environment; }
    // The day's automatic copy made again at the next start.
    void dropAutomaticCopies() const
    {
        QDir backups(m_backups);
        for (const QString &name : backups.entryList({u"auto-*"_s}, QDir::Files))
            backups.remove(name);
    }

private:
    int m_saved;
    QTemporaryDir m_dir;
    QString m_backups;
    QProcessEnvironment m_environment;
};

Showroom &showroom(int saved)
{
    return BenchData::storeOfSize<Showroom>(saved);
}

std::optional<Places> probePlaces()
{
    // An empty store would show no search field: one interview.
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"data/Soramine/Polanica"_s);
    QDir().mkpath(folder);
    {
        SqlitePreferencesStore store(folder + u"/preferences.sqlite3"_s);
        BenchData::fillStore(store, 1, 0);
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"XDG_DATA_HOME"_s, dir.filePath(u"data"_s));
    environment.insert(u"XDG_CONFIG_HOME"_s, dir.filePath(u"config"_s));
    environment.insert(u"XDG_CACHE_HOME"_s, dir.filePath(u"cache"_s));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {u"--probe"_s});
    if (!child.waitForFinished(kTimeoutMs) || child.exitCode() != 0)
        return std::nullopt;
    Places places;
    int found = 0;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() == 3 && f[0] == "list")
            places.listButton = QPoint(f[1].toInt(), f[2].toInt()), ++found;
        else if (f.size() == 3 && f[0] == "search")
            places.searchField = QPoint(f[1].toInt(), f[2].toInt()), ++found;
        else if (f.size() == 3 && f[0] == "rest")
            places.rest = QPoint(f[1].toInt(), f[2].toInt()), ++found;
        else if (f.size() == 5 && f[0] == "rows")
            places.rows = QRect(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt()), ++found;
    }
    if (found != 4)
        return std::nullopt;
    return places;
}

XSession *s_x = nullptr;
Places s_places;

// The key pressed in the search field: no number of the newest interviews
// has a 5 (090-9999-2081, 090-49999-2081, 090-99999-2081 at the top), so the
// rows on screen change at every size.
constexpr KeySym kSearchKey = XK_5;

void BM_XInputToPixels(benchmark::State &state)
{
    const bool copyDue = state.range(1) != 0;
    const Showroom &store = showroom(int(state.range(0)));
    const Places &at = s_places;

    // The first run, not counted: the settled pictures.
    QByteArray listPicture;
    QByteArray foundPicture;
    {
        ProgramRun run(*s_x, store.environment());
        if (!run.waitForFirstFrame()) {
            state.SkipWithError("the program showed no window");
            return;
        }
        const QByteArray home = run.picture(at.rows);
        run.click(at.listButton);
        run.moveTo(at.rest);
        listPicture = run.finalPicture(at.rows, kQuietMs * 2, home);
        run.click(at.searchField);
        run.moveTo(at.rest);
        const QByteArray before = run.settledPicture(at.rows, kQuietMs);
        run.pressKey(kSearchKey);
        foundPicture = run.finalPicture(at.rows, kQuietMs * 2, before);
        if (listPicture.isEmpty() || foundPicture.isEmpty() || listPicture == foundPicture) {
            state.SkipWithError("the list or the search changed nothing on screen");
            return;
        }
    }

    MedianMinMax startFrame, open, openFirst, openCpu, key, keyFirst, keyCpu;
    for (auto _ : state) {
        if (copyDue)
            store.dropAutomaticCopies();
        ProgramRun run(*s_x, store.environment());
        const std::optional<double> frame = run.waitForFirstFrame();
        if (!frame) {
            state.SkipWithError("the program showed no window");
            return;
        }
        startFrame.add(*frame);

        // Right after start: the list.
        const double cpuBeforeOpen = uiThreadCpuMs(run.pid());
        const double clicked = nowMs(run.clock());
        run.click(at.listButton);
        run.moveTo(at.rest);
        double firstChange = -1;
        const std::optional<double> shown = run.waitForPicture(at.rows, listPicture, &firstChange);
        if (!shown) {
            state.SkipWithError("the list's rows never came on screen as they settle");
            return;
        }
        open.add(*shown - clicked);
        openFirst.add((firstChange < 0 ? *shown : firstChange) - clicked);
        openCpu.add(uiThreadCpuMs(run.pid()) - cpuBeforeOpen);
        state.SetIterationTime((*shown - clicked) / 1e3);

        // The first key in the search field.
        run.click(at.searchField);
        run.moveTo(at.rest);
        run.settledPicture(at.rows, 300);
        const double cpuBeforeKey = uiThreadCpuMs(run.pid());
        const double pressed = nowMs(run.clock());
        run.pressKey(kSearchKey);
        firstChange = -1;
        const std::optional<double> found = run.waitForPicture(at.rows, foundPicture, &firstChange);
        if (!found) {
            state.SkipWithError("the rows found never came on screen");
            return;
        }
        key.add(*found - pressed);
        keyFirst.add((firstChange < 0 ? *found : firstChange) - pressed);
        keyCpu.add(uiThreadCpuMs(run.pid()) - cpuBeforeKey);
    }
    startFrame.report(state, "start_frame");
    open.report(state, "open");
    state.counters["open_first_change_ms"] = openFirst.median();
    state.counters["open_ui_cpu_ms"] = openCpu.median();
    key.report(state, "key");
    state.counters["key_first_change_ms"] = keyFirst.median();
    state.counters["key_ui_cpu_ms"] = keyCpu.median();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--probe") == 0)
        return runProbe(argc, argv);

    QCoreApplication application(argc, argv);
    XSession x;
    if (!x.ready()) {
        std::fputs("bench_window_latency: needs an X display with XTEST and DAMAGE (xvfb-run -a)\n", stderr);
        return 1;
    }
    const std::optional<Places> places = probePlaces();
    if (!places) {
        std::fputs("bench_window_latency: the program's pages could not be laid out\n", stderr);
        return 1;
    }
    s_x = &x;
    s_places = *places;
    QList<int> sizes = BenchData::storeSizes();
    if (qEnvironmentVariableIsEmpty("POLANICA_BENCH_SAVED"))
        sizes = {10'000, 100'000};
    for (const int saved : sizes) {
        for (const int due : {1, 0}) {
            benchmark::RegisterBenchmark("BM_XInputToPixels", BM_XInputToPixels)
                ->Args({saved, due})
                ->ArgNames({"saved", "copy_due"})
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(5);
        }
    }
    return runBenchmarks(argc, argv);
}
