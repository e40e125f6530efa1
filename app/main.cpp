#include "main.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

using namespace Qt::StringLiterals;

int polanica_app_main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(u"ポラニカアプリ"_s);
    auto *label = new QLabel(u"ポラニカアプリ"_s, &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.setGeometry(10, 10, 1280, 720);
    window.show();
    return QApplication::exec();
}
