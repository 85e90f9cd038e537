// The Adventures of Brisko the Squirrel: the program.
#include <QApplication>

#include "desktop/gamewindow.h"
#include "game/frmBrisko.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(brisko::kAppName));
    brisko::desktop::GameWindow window;
    window.start();
    window.keepProgress();
    if (window.hasQuit()) return 0;
    window.show();
    return QApplication::exec();
}
