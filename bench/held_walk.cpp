// Where Brisko stands over time while a key is held down: the game window on
// level 1, every movement tick printed as "ms left" (game time, Brisko's Left
// in twips), and every key event as "ms press|release [repeat]". The keys come from outside (xdotool under Xvfb), so
// the keyboard's own repeat is the one measured. `--no-smooth` turns smooth walking off; the program ends after the
// given milliseconds of play.
//   brisko-held-walk [--no-smooth] [MS]
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "desktop/gamewindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bool smooth = true;
    int ms = 3000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-smooth") == 0)
            smooth = false;
        else
            ms = std::atoi(argv[i]);
    }
    brisko::desktop::GameWindow w;
    brisko::frmBrisko& f = w.game();
    w.heldKeys().setEnabled(smooth);
    w.start();
    w.callGame([&f] { f.cmdgo_Click(); });
    w.callGame([&f] { f.cmdgo_Click(); });
    const auto start = f.clock.now();
    auto move = f.tmrmove.onTimer;
    f.tmrmove.onTimer = [&f, move, start] {
        move();
        std::printf("%lld %g\n", static_cast<long long>(f.clock.now() - start), static_cast<double>(f.brisko.Left));
    };
    // Key events as they reach the game window, with the wall time of the
    // game clock.
    struct KeyLog : QObject {
        brisko::desktop::GameWindow& w;
        std::int64_t start;
        KeyLog(brisko::desktop::GameWindow& window, std::int64_t from) : w(window), start(from) {}
        bool eventFilter(QObject* o, QEvent* e) override {
            if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && o == &w.view()) {
                const auto* k = static_cast<QKeyEvent*>(e);
                std::printf("%lld %s%s\n", static_cast<long long>(w.wallTime() - start),
                            e->type() == QEvent::KeyPress ? "press" : "release", k->isAutoRepeat() ? " repeat" : "");
            }
            return false;
        }
    } log(w, start);
    w.view().installEventFilter(&log);
    w.show();
    std::fprintf(stderr, "ready\n");
    QTimer::singleShot(ms, &app, [] { QApplication::quit(); });
    return QApplication::exec();
}
