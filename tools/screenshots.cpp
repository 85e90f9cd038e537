// Takes the screenshots the README shows, from the real game window under the
// offscreen platform, so they can be made again whenever the game changes:
//   QT_QPA_PLATFORM=offscreen build/brisko-screenshots docs
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cstdio>

#include "desktop/gamewindow.h"
#include "game/readout.h"

using brisko::desktop::GameWindow;

namespace {

struct Shooter {
    GameWindow& w;
    QString dir;
    qint64 now = 0;

    void wait(int ms) {
        for (int t = 0; t < ms; t += 5) w.advanceTo(now += 5);
        QApplication::processEvents();
    }
    void key(brisko::i16 c) {
        w.callGame([&] { w.game().clicker_KeyPress(c); });
    }
    void next() {
        w.callGame([&] { w.game().cmdgo_Click(); });
    }
    // Lays out a level and starts play on it, as the interlude's NEXT does.
    void play(int level) {
        w.callGame([&] {
            w.game().txtLevel.Text = brisko::WriteSigned(level);
            w.game().delay();
        });
        next();
    }
    bool shoot(const char* name) {
        QApplication::processEvents();
        const QString path = dir + "/" + name;
        const bool ok = w.grab().save(path);
        std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
        return ok;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: brisko-screenshots OUTDIR\n");
        return 2;
    }
    QDir().mkpath(argv[1]);
    GameWindow w;
    w.setWallClockRunning(false);
    w.setMessageBoxHook([](const QString&, const QString&) {});
    w.start();
    w.show();
    Shooter s{w, argv[1]};
    bool ok = true;

    s.wait(200);
    ok &= s.shoot("title.png");
    s.next();
    ok &= s.shoot("introduction.png");
    s.next();
    s.wait(1500);
    for (int i = 0; i < 6; ++i) {
        s.key(brisko::key::kLeft);
        s.wait(60);
    }
    s.key(brisko::key::kJump);
    s.wait(300);
    s.key(brisko::key::kThrow);
    s.wait(100);
    ok &= s.shoot("level1.png");
    s.key('p');
    ok &= s.shoot("pause.png");
    s.key('p');

    // The interludes: level 2's comes with the story page, the others
    // with the level's title alone.
    for (const auto& [level, name] : {std::pair{2, "story.png"}, std::pair{3, "interlude.png"}}) {
        w.callGame([&, level = level] {
            w.game().txtLevel.Text = brisko::WriteSigned(level);
            w.game().delay();
        });
        ok &= s.shoot(name);
    }

    s.play(4);
    s.wait(1200);
    ok &= s.shoot("level4.png");

    s.play(12);
    s.wait(2600);
    s.key(brisko::key::kThrow);
    s.wait(100);
    ok &= s.shoot("boss.png");

    w.callGame([&] {
        w.game().txtLevel.Text = " 13";
        w.game().delay();
        w.game().end1.Visible = true;
    });
    ok &= s.shoot("victory.png");
    s.next();
    ok &= s.shoot("victory2.png");
    s.next();
    ok &= s.shoot("victory3.png");

    // A new game, and its last life lost: game over.
    s.next();  // the title card
    s.next();  // the introduction
    s.next();  // level 1
    w.callGame([&] { w.game().txtlives.Text = "1"; });
    w.callGame([&] { w.game().mnuDie_Click(); });
    s.wait(3000);
    ok &= s.shoot("gameover.png");
    return ok ? 0 : 1;
}
