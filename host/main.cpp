#include "engine_project.h"
#include "engine_window.h"
#include "native_host.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace {

int runApplication(int &argc, char **argv)
{
    // Taken before QApplication strips the options it knows from argv: the
    // entry gets every argument after the program path.
    std::vector<std::string> entryArguments = NativeHost::entryArguments(argc, argv);

    // Per-monitor DPI awareness (PerMonitorV2) is in force before this: the
    // manifest declares it, and Qt 6 requests it when the manifest does not.
    QApplication application(argc, argv);
    // The loop ends when the main window is destroyed (quit-on-close), not
    // when Qt sees no visible window, e.g. before the first frame.
    QApplication::setQuitOnLastWindowClosed(false);

    EngineWindow window(EngineProject::fromDataFolder(QCoreApplication::applicationDirPath() + u"/data"_s,
                                                      std::move(entryArguments)));
    if (!window.create(u"ポラニカアプリ"_s, QPoint(10, 10), QSize(1280, 720))) {
        window.destroy();
        return 1;
    }
    window.setQuitOnClose(true);
    QApplication::exec();
    window.destroy();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
#ifdef Q_CC_MINGW
    // No JIT-compiled patterns: with MinGW a thread that matched one may crash
    // as it ends (see app/services/store_queues.cpp). Qt reads the switch once,
    // with the first pattern it compiles, and it compiles some while the
    // application object starts, before the library that would set it loads.
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_REGEXP_JIT"))
        qputenv("QT_ENABLE_REGEXP_JIT", "0");
#endif
    NativeHost::startFontWarmUp();
    NativeHost::startLibraryPreload("data/libapp.so");
    NativeHost::attachConsole();
    const bool comInitialized = NativeHost::initializeComApartment();
    // The COM apartment outlives the application object and its windows.
    const int exitCode = runApplication(argc, argv);
    NativeHost::waitForFontWarmUp();
    if (comInitialized)
        NativeHost::uninitializeComApartment();
    return exitCode;
}
