// Closing the window ends the program cleanly at every screen: the title
// card, the interlude, play, pause, a death, game over, the victory pictures,
// and while a help box or the refusal box is open. Built with the sanitizers,
// this also shows that nothing is touched after it is gone.
#include <QMessageBox>
#include <QTimer>

#include "desktop_fixture.h"
#include "game/readout.h"

namespace brisko::desktop::testing {
namespace {

struct Screen {
    const char* name;
    std::function<void(GameWindow&, brisko::frmBrisko&)> reach;
};

void Play(GameWindow& w, brisko::frmBrisko& f) {
    w.callGame([&f] { f.cmdgo_Click(); });
    w.callGame([&f] { f.cmdgo_Click(); });
}

const Screen kScreens[] = {
    {"title card", [](GameWindow&, brisko::frmBrisko&) {}},
    {"introduction", [](GameWindow& w, brisko::frmBrisko& f) { w.callGame([&f] { f.cmdgo_Click(); }); }},
    {"play",
     [](GameWindow& w, brisko::frmBrisko& f) {
         Play(w, f);
         w.advanceTo(f.clock.now() + 500);
     }},
    {"paused",
     [](GameWindow& w, brisko::frmBrisko& f) {
         Play(w, f);
         w.callGame([&f] { f.clicker_KeyPress('p'); });
     }},
    {"dying",
     [](GameWindow& w, brisko::frmBrisko& f) {
         Play(w, f);
         w.callGame([&f] { f.mnuDie_Click(); });
         w.advanceTo(f.clock.now() + 600);
     }},
    {"game over",
     [](GameWindow& w, brisko::frmBrisko& f) {
         Play(w, f);
         w.callGame([&f] {
             f.txtlives.Text = "1";
             f.mnuDie_Click();
         });
         w.advanceTo(f.clock.now() + 3000);
     }},
    {"victory",
     [](GameWindow& w, brisko::frmBrisko& f) {
         Play(w, f);
         w.callGame([&f] {
             f.txtLevel.Text = brisko::WriteSigned(13);
             f.delay();
             f.end1.Visible = true;
         });
         w.callGame([&f] { f.cmdgo_Click(); });
     }},
};

// Closes the window from inside whatever runs now, after `ms` of real time;
// a guard closes a box left open so that a failure cannot hang the test.
void CloseSoon(GameWindow& w, int ms, bool& guardFired) {
    QTimer::singleShot(ms, &w, [&w] { w.close(); });
    QTimer::singleShot(ms + 3000, [&guardFired] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            guardFired = true;
            box->close();
        }
    });
}

TEST(Close, AtEveryScreenTheWindowClosesAndNothingRunsAfter) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.name);
        GameWindow w;
        w.setWallClockRunning(false);
        w.start();
        w.show();
        s.reach(w, w.game());
        w.close();
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(w.hasQuit());
        const auto before = w.game().clock.now();
        EXPECT_FALSE(w.callGame([&w] { w.game().mnuDie_Click(); })) << "no game event after closing";
        w.advanceTo(before + 1000);
        EXPECT_EQ(w.game().clock.now(), before) << "no tick after closing";
    }
}

TEST(Close, InTheMiddleOfPlayOnTheWallClock) {
    GameWindow w;
    w.start();
    w.show();
    Play(w, w.game());
    QEventLoop loop;
    QTimer::singleShot(300, &w, [&w] { w.close(); });
    QTimer::singleShot(600, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(w.hasQuit());
    EXPECT_GT(w.game().clock.now(), 0) << "play ran until the window closed";
}

// A modal box runs its own event loop inside the game's handler; closing the
// window from there must end the box too, so the handler returns and the
// program can end.
TEST(Close, WhileAHelpBoxOrTheRefusalIsOpen) {
    const std::pair<const char*, std::function<void(brisko::frmBrisko&)>> boxes[] = {
        {"help box", [](brisko::frmBrisko& f) { f.mnuKeys_Click(); }},
        {"refusal",
         [](brisko::frmBrisko& f) {
             f.txtLevel.Text = brisko::WriteSigned(3);
             f.mnuLevel_Click(1);
         }},
    };
    for (const auto& [name, open] : boxes) {
        SCOPED_TRACE(name);
        bool guard = false;
        GameWindow w;
        w.setWallClockRunning(false);
        w.start();
        w.show();
        Play(w, w.game());
        CloseSoon(w, 100, guard);
        EXPECT_TRUE(w.callGame([&w, open = open] { open(w.game()); }));
        EXPECT_FALSE(guard) << "the box stayed open after the window closed";
        EXPECT_TRUE(w.hasQuit());
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

}  // namespace
}  // namespace brisko::desktop::testing

int main(int argc, char** argv) { return brisko::desktop::testing::RunQtTests(argc, argv); }
