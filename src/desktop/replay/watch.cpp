// brisko-script --watch: plays one script in the real game window at the speed
// of the wall clock, so a person can see it. Keys reach the window as key
// events and NEXT as mouse clicks, at the times the script gives them.
#include "desktop/replay/watch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <iostream>

#include "desktop/replay/desktop_driver.h"
#include "files/files.h"

namespace brisko::script {

int WatchScript(int argc, char** argv, const std::string& file, int holdSeconds) {
    std::string why;
    const auto lines = ReadScript(file, &why);
    if (!lines) {
        std::cout << CannotRead(file, why) << "\n0 passed, 1 failed\n";
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(brisko::kAppName));
    desktop::GameWindow window;
    // The script keeps the time: the window's clock moves only when the
    // driver moves it, in step with the wall clock.
    window.setWallClockRunning(false);
    window.start();
    window.show();
    QApplication::processEvents();

    DesktopDriver driver(window, DesktopDriver::Pace::RealTime);
    Runner runner(driver, std::cout, files::FileName(file));
    for (const auto& line : *lines) {
        if (!window.isVisible()) break;  // closed by the person watching
        runner.run(line);
        QApplication::processEvents();
    }
    // Leave the last picture up for a moment.
    QElapsedTimer hold;
    hold.start();
    while (window.isVisible() && hold.elapsed() < holdSeconds * 1000LL) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    const auto& r = runner.result();
    std::cout << r.passed << " passed, " << r.failed << " failed\n";
    return r.failed == 0 ? 0 : 1;
}

}  // namespace brisko::script
