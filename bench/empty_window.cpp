// The floor for the running-program figures: an empty Qt 6 window of the
// game window's size, doing nothing.
#include <QApplication>
#include <QMainWindow>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Empty window"));
    window.setCentralWidget(new QWidget(&window));
    window.setFixedSize(600, 580);
    window.show();
    return QApplication::exec();
}
