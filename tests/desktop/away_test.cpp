// Time stands still while the player is away: a menu of the window held open
// stops the game's clock, and another window taking the keyboard during play
// pauses the game as Esc would.
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

#include "shell/clockpolicy.h"
#include "desktop_fixture.h"
#include "game/state_dump.h"

namespace {

using brisko::shell::ClockPolicy;
using brisko::desktop::GameWindow;

TEST(MenuOpen, TheClockStandsStillAndNoTickIsOwed) {
    forms::Clock clock;
    forms::Timer tick{clock, "tmrmove", 50, true};
    int ticks = 0;
    tick.onTimer = [&ticks] { ++ticks; };
    std::int64_t wall = 0;
    ClockPolicy policy{clock};
    policy.setWallClock([&wall] { return wall; });
    policy.start();
    for (wall = 50; wall <= 120; wall += 50) policy.catchUp();
    EXPECT_EQ(ticks, 2);
    policy.setMenuOpen(true);
    wall = 5120;
    policy.catchUp();
    EXPECT_EQ(ticks, 2) << "nothing moves while the menu is open";
    EXPECT_FALSE(policy.plan({})) << "nor is a wake planned";
    policy.setMenuOpen(false);
    EXPECT_EQ(policy.wallTime(), 100) << "time goes on from where the menu stopped it";
    wall = 5170;
    policy.catchUp();
    EXPECT_EQ(ticks, 3) << "one tick due, none owed";
    EXPECT_EQ(clock.now(), 150);
}

// Level 1 in play on a wall clock the test sets.
struct Away : brisko::desktop::testing::HandClockWindow {
    void SetUp() override {
        HandClockWindow::SetUp();
        ASSERT_TRUE(w.callGame([this] { f.cmdgo_Click(); }));
        ASSERT_TRUE(w.callGame([this] { f.cmdgo_Click(); }));
        Until(500);
    }
    void Activate(QWidget& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

TEST_F(Away, AnOpenMenuStopsTheBunniesAndTheGameGoesOnWhereItStood) {
    // The same game with every tick on time, the menu never opened.
    GameWindow punctual;
    punctual.setWallClockRunning(false);
    punctual.start();
    ASSERT_TRUE(punctual.callGame([&punctual] { punctual.game().cmdgo_Click(); }));
    ASSERT_TRUE(punctual.callGame([&punctual] { punctual.game().cmdgo_Click(); }));

    wall += 20;
    QMenu* options = w.menuAction("mnuOptions")->menu();
    options->popup(QPoint(10, 10));
    ASSERT_TRUE(options->isVisible());
    const auto frozen = brisko::StateHash(f);
    const std::int64_t stoodAt = f.clock.now();
    EXPECT_EQ(stoodAt, 520) << "the ticks due up to the opening were played";
    EXPECT_EQ(w.plannedWake(), -1) << "no wake while the menu is open";
    wall += 4000;
    ASSERT_TRUE(w.callGame({}));
    EXPECT_EQ(brisko::StateHash(f), frozen) << "nothing moved while the menu was open";

    options->hide();
    EXPECT_EQ(w.wallTime(), stoodAt) << "no tick is owed for the time the menu was open";
    Until(wall + 1000);
    ASSERT_TRUE(punctual.callGame([&punctual, this] { punctual.game().clock.advanceTo(f.clock.now()); }));
    EXPECT_EQ(brisko::StateHash(f), brisko::StateHash(punctual.game())) << "every tick in its turn, none lost";
}

TEST_F(Away, AnotherWindowTakingTheKeyboardPausesPlayAsEscDoes) {
    Activate(w);
    QWidget other;
    other.resize(200, 100);
    Activate(other);
    EXPECT_TRUE(f.lblPause.Visible);
    EXPECT_FALSE(f.tmrmove.Enabled());
    // Back with the game it stays paused until the player resumes.
    Activate(w);
    EXPECT_TRUE(f.lblPause.Visible);
    QTest::keyClick(&w.view(), Qt::Key_P);
    EXPECT_FALSE(f.lblPause.Visible);
    // Leaving while paused leaves it paused: no Esc that would resume it.
    QTest::keyClick(&w.view(), Qt::Key_Escape);
    Activate(other);
    EXPECT_TRUE(f.lblPause.Visible);
}

TEST_F(Away, TheGamesOwnBoxesBetweenLevelsAndTheSettingDoNotPause) {
    Activate(w);
    QMessageBox box(QMessageBox::NoIcon, "Keys", "a box of the game's own", QMessageBox::Ok, &w);
    Activate(box);
    EXPECT_FALSE(f.lblPause.Visible) << "the game's own box is not another program";
    box.hide();
    Activate(w);

    QWidget other;
    other.resize(200, 100);
    QAction* setting = w.findChild<QAction*>("mnuPauseWhenAway");
    ASSERT_NE(setting, nullptr);
    setting->setChecked(false);
    Activate(other);
    EXPECT_FALSE(f.lblPause.Visible) << "turned off";
    EXPECT_TRUE(f.tmrmove.Enabled());
    setting->setChecked(true);

    Activate(w);
    ASSERT_TRUE(w.callGame([this] { f.mnuDie_Click(); }));
    Until(wall + 5000);  // dead, then the interlude with NEXT
    ASSERT_TRUE(f.cmdgo.Visible);
    Activate(other);
    EXPECT_FALSE(f.lblPause.Visible) << "between levels there is no play to pause";
}

}  // namespace

int main(int argc, char** argv) { return brisko::desktop::testing::RunQtTests(argc, argv); }
