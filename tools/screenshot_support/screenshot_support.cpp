#include "screenshot_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QTextStream>
#include <QThread>
#include <QWidget>

namespace Screenshots {

void useOffscreenPlatform()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    // The offscreen screen is 800 x 600 unless configured; menus that open
    // near its edge would be pushed inside it, away from their fields.
    const QString config = QDir(QDir::tempPath()).filePath(QStringLiteral("polanica-review-screen.json"));
    QFile file(config);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(R"({"screens":[{"name":"Review","x":0,"y":0,"width":2560,"height":1600,)"
                   R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    } else {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    }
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
