#include "screenshot_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTextStream>
#include <QThread>
#include <QWidget>

namespace Screenshots {

void useOffscreenPlatform()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
}

QDir outputDir(int argc, char **argv)
{
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(POLANICA_SCREENSHOT_DIR));
    QDir().mkpath(dir.path());
    return dir;
}

void settle(int ms, const std::function<void()> &eachTurn)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        if (eachTurn)
            eachTurn();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

bool save(QWidget *window, const QDir &dir, const QString &fileName)
{
    settle();
    const QString path = dir.filePath(fileName);
    if (!window->grab().save(path)) {
        QTextStream(stderr) << "could not write " << path << '\n';
        return false;
    }
    QTextStream(stdout) << path << '\n';
    return true;
}

} // namespace Screenshots
