// review-screenshots [--only PREFIX] [--size WxH] [OUT_DIR]: renders the
// review screenshots of the program, one scenario a file; --size draws every
// scenario in a window of that size instead of its own. Each scenario opens the
// pages it needs in a fresh window on its own throw-away preferences store,
// acts on them as a user would, and the window is saved with any menu open
// over it. Runs offscreen.

#include "scene.h"

#include "screenshot_support.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QTextStream>

using namespace Qt::StringLiterals;
using namespace Review;

namespace {

QList<Scenario> allScenarios()
{
    QList<Scenario> all;
    all << shellScenarios() << homeScenarios() << basicInfoScenarios() << planAndLandScenarios()
        << lifestyleScenarios() << wishAndConfirmationScenarios() << savedAnswersScenarios();
    return all;
}

// The window with the menus and other popups open over it, where they stand.
QImage grabWithPopups(QWidget *window)
{
    QPixmap picture = window->grab();
    QPainter painter(&picture);
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    const QList<QWidget *> tops = QApplication::topLevelWidgets();
    for (QWidget *top : tops) {
        if (top != window && top->isVisible() && (top->windowFlags() & Qt::Popup) == Qt::Popup)
            painter.drawPixmap(top->mapToGlobal(QPoint(0, 0)) - origin, top->grab());
    }
    painter.end();
    return picture.toImage();
}

bool run(const Scenario &scenario, const QSize &windowSize, const QDir &outDir)
{
    Screenshots::ScratchPreferences preferences;
    // Pages are deleted later than they close; their records stay until then.
    std::list<HearingFormData> records;
    bool saved = false;
    {
        PolanicaApp app(QStringLiteral(POLANICA_ASSETS_DIR));
        app.resize(windowSize.isValid() ? windowSize : scenario.windowSize);
        app.show();
        settle();
        Scene scene{app, preferences, records};
        scenario.act(scene);
        settle();
        const QString path = outDir.filePath(scenario.name + u".png"_s);
        saved = grabWithPopups(&app).save(path);
        if (saved)
            QTextStream(stdout) << path << '\n';
        else
            QTextStream(stderr) << "could not write " << path << '\n';
        // Menus and dialogs close with their window.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return saved;
}

} // namespace

int main(int argc, char **argv)
{
    Screenshots::useOffscreenPlatform();
    QApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    QString only;
    if (const qsizetype at = arguments.indexOf(u"--only"_s); at >= 0 && at + 1 < arguments.size()) {
        only = arguments.at(at + 1);
        arguments.remove(at, 2);
    }
    QSize size;
    if (const qsizetype at = arguments.indexOf(u"--size"_s); at >= 0 && at + 1 < arguments.size()) {
        const QStringList parts = arguments.at(at + 1).split(u'x');
        if (parts.size() == 2)
            size = QSize(parts.at(0).toInt(), parts.at(1).toInt());
        arguments.remove(at, 2);
        if (!size.isValid() || size.isEmpty()) {
            QTextStream(stderr) << "--size takes WIDTHxHEIGHT, e.g. 1024x600\n";
            return 1;
        }
    }
    const QDir outDir(arguments.isEmpty() ? QStringLiteral(POLANICA_SCREENSHOT_DIR) : arguments.first());
    QDir().mkpath(outDir.path());

    // Keep the pointer off the window, so that nothing is drawn hovered, and
    // the caret of a focused field steady, so that a run repeats the last.
    QCursor::setPos(4000, 4000);
    QApplication::setCursorFlashTime(0);

    int failures = 0;
    int matched = 0;
    for (const Scenario &scenario : allScenarios()) {
        if (!only.isEmpty() && !scenario.name.startsWith(only))
            continue;
        ++matched;
        if (!run(scenario, size, outDir))
            ++failures;
    }
    if (matched == 0) {
        QTextStream(stderr) << "no scenario starts with " << only << '\n';
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
