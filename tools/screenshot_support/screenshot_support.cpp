#include "screenshot_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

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

} // namespace Screenshots
