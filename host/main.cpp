#include "main.h"

#include <QApplication>
#include <QDir>
#include <QLibrary>
#include <QMainWindow>

using namespace Qt::StringLiterals;

// Minimal host until the real host window lands: loads the app library from
// data/ beside the program and shows its root view.
int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QString dataDir = QCoreApplication::applicationDirPath() + u"/data"_s;
    QLibrary library(dataDir + u"/app"_s);
    using Entry = QWidget *(*)(int, const char *const *, const char *);
    const auto entry = reinterpret_cast<Entry>(library.resolve(POLANICA_APP_ENTRY_SYMBOL));
    if (!entry)
        return 1;
    const QByteArray assets = QDir(dataDir + u"/assets"_s).absolutePath().toUtf8();
    QWidget *root = entry(argc - 1, argv + 1, assets.constData());
    if (!root)
        return 1;
    QMainWindow window;
    window.setWindowTitle(u"ポラニカアプリ"_s);
    window.setCentralWidget(root);
    window.setGeometry(10, 10, 1280, 720);
    window.show();
    return QApplication::exec();
}
