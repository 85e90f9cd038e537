// The session: the rules of the player's side, as every face plays them.
#include "shell/session.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "forms/headless_host.h"
#include "game/codes.h"

namespace {

using brisko::shell::PlayerInput;
using brisko::shell::Session;
namespace key = brisko::key;

// Everything the session tells its watcher, as text; the clock's moves only
// where it moves on.
struct Log : brisko::shell::SessionWatcher {
    std::vector<std::string> lines;
    std::int64_t last = 0;
    void clockMoves(bool catchUp, std::int64_t to) override {
        if (to > last) lines.push_back((catchUp ? "stall " : "wait ") + std::to_string(to));
        last = std::max(last, to);
    }
    void input(const PlayerInput& in) override {
        lines.push_back(in.kind == PlayerInput::Kind::Key    ? "key " + std::to_string(in.code)
                        : in.kind == PlayerInput::Kind::Next ? std::string("next")
                                                             : "menu " + in.menu);
    }
    void levelOffered(const std::string& name) override { lines.push_back("offer " + name); }
    void entered() override {}
};

// A session on a headless window system with a wall clock in the test's
// hand, started and (by default) in play on level 1.
struct Playing : ::testing::Test {
    forms::HeadlessHost host;
    Session s{host};
    std::int64_t wall = 0;
    Log log;

    void SetUp() override {
        s.clock().setWallClock([this] { return wall; });
        s.start();
        for (int i = 0; i < 2; ++i) click(s.game().cmdgo);
        ASSERT_TRUE(s.inPlay());
        s.setWatcher(&log);
    }
    void click(forms::SceneObject& button) {
        s.mouseDown(&button);
        s.mouseUp(&button);
    }
    // The wall clock moves on, and the face's timer goes off.
    void waitMs(std::int64_t ms) {
        wall += ms;
        s.wake({});
    }
};

TEST_F(Playing, NoEntryInsideAnotherNorAfterTheGameHasEnded) {
    bool inner = true;
    EXPECT_TRUE(s.enter([&] { inner = s.enter([] {}); }));
    EXPECT_FALSE(inner);
    EXPECT_TRUE(s.chooseMenu("mnuExit"));
    EXPECT_TRUE(s.quit());
    EXPECT_EQ(host.quits, 1);
    EXPECT_FALSE(s.enter([] {}));
    EXPECT_FALSE(s.pressKey(1, key::kRight, false));
    EXPECT_FALSE(s.chooseMenu("mnuDie"));
}

TEST_F(Playing, TheWatcherHearsTheTicksAnInputWaitedForBeforeTheInput) {
    log.last = s.game().clock.now();
    wall += 120;
    s.pressKey(1, key::kJump, false);
    s.chooseMenu("mnuLevel(5)");  // not reached: nothing happens
    s.chooseMenu("mnuDie");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"stall 120", "key 48", "menu mnuDie"}));
}

TEST_F(Playing, AHeldWalkKeyWalksOnEveryMovementTickFromTheFirst) {
    const float start = s.game().brisko.Left;
    s.pressKey(7, key::kRight, false);
    for (int i = 0; i < 10; ++i) {
        waitMs(50);
        s.pressKey(7, key::kRight, true);  // the keyboard's repeats are not typed
    }
    s.releaseKey(7, false);
    waitMs(200);
    EXPECT_EQ(s.game().brisko.Left, start + 10 * 50);
}

TEST_F(Playing, LeavingDuringPlayPausesAsEscUnlessTurnedOff) {
    s.setPauseWhenAway(false);
    s.playerLeft();
    EXPECT_FALSE(s.game().lblPause.Visible);
    s.setPauseWhenAway(true);
    s.playerLeft();
    EXPECT_TRUE(s.game().lblPause.Visible);
    EXPECT_EQ(log.lines.back(), "key 27");
    s.playerLeft();  // paused already: leaving again changes nothing
    EXPECT_TRUE(s.game().lblPause.Visible);
}

TEST_F(Playing, TimeStandsStillWhileAMenuIsOpenAndNoTickIsOwed) {
    waitMs(100);
    const std::int64_t opened = s.game().clock.now();
    s.setMenuOpen(true);
    wall += 5000;
    s.wake({});
    EXPECT_EQ(s.game().clock.now(), opened);
    EXPECT_FALSE(s.plan([] { return false; }));
    s.setMenuOpen(false);
    waitMs(50);
    EXPECT_EQ(s.game().clock.now(), opened + 50);
}

TEST_F(Playing, NextIsClickedOnlyWhenLetGoOverIt) {
    s.chooseMenu("mnuDie");
    for (int i = 0; i < 60; ++i) waitMs(50);  // Brisko died: the interlude shows NEXT
    ASSERT_TRUE(s.nextShown());
    log.lines.clear();
    s.mouseDown(&s.game().cmdgo);
    EXPECT_FALSE(s.mouseUp(nullptr));
    EXPECT_TRUE(s.nextShown());
    s.mouseDown(&s.game().clicker);  // not a button one can click
    EXPECT_FALSE(s.mouseUp(&s.game().clicker));
    s.mouseDown(&s.game().cmdgo);
    EXPECT_TRUE(s.mouseUp(&s.game().cmdgo));
    EXPECT_EQ(log.lines.back(), "next");
    EXPECT_TRUE(s.inPlay());
}

TEST(Session, LevelsReachedEarlierAreOfferedOnceAndTheWatcherHearsIt) {
    forms::HeadlessHost host;
    Session s{host};
    // No wall time passes, however slow the machine: the watcher hears the
    // offers alone.
    s.clock().setWallClock([] { return std::int64_t{0}; });
    Log log;
    // The wall clock held still: no tick comes between start-up and the offer.
    s.clock().setWallClock([] { return std::int64_t{0}; });
    s.setWatcher(&log);
    s.start();
    s.offerLevels({1, 3, 11, 12, 0, -4});
    EXPECT_EQ(s.levelsOffered(), (std::set<int>{1, 3, 11}));
    s.offerLevels({3});
    EXPECT_EQ(log.lines, (std::vector<std::string>{"offer mnuLevel(3)", "offer mnuLevel(11)"}));
}

TEST(Session, NamedKeysGoThroughThePlayersBindings) {
    forms::HeadlessHost host;
    Session s{host};
    s.start();
    ASSERT_TRUE(s.nextShown());
    // Space presses NEXT on the title card, whatever it is bound to.
    s.bindings().bind(brisko::shell::Action::Jump, 0, "Space");
    EXPECT_FALSE(s.pressNamedKey(1, "Space", ' ', true, false)) << "Ctrl+Space is the face's";
    ASSERT_TRUE(s.nextShown());
    EXPECT_TRUE(s.pressNamedKey(1, "Space", ' ', false, false));
    EXPECT_TRUE(s.pressNamedKey(1, "Enter", '\r', false, false));
    ASSERT_TRUE(s.inPlay());
    EXPECT_FALSE(s.pressNamedKey(2, "F5", 0, false, false)) << "a key that types nothing";
}

}  // namespace
