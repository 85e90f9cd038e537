// The clock policy: wall time, catching up, and sleeping behind a cover,
// first on a bare clock and then as the window plays it.
#include <algorithm>
#include <string>
#include <vector>

#include "shell/clockpolicy.h"
#include "desktop_fixture.h"
#include "game/state_dump.h"

namespace {

using brisko::shell::ClockPolicy;
using brisko::desktop::GameWindow;

// A bare game clock with one 50 ms timer that logs its ticks, and a wall
// clock the test sets by hand.
struct BareClock : ::testing::Test {
    forms::Clock clock;
    forms::Timer tick{clock, "tmrmove", 50, true};
    std::vector<std::int64_t> ticks;
    std::int64_t wall = 1000;  // any start: only differences count
    ClockPolicy policy{clock};
    int coveredAsked = 0;
    bool covered = true;
    void SetUp() override {
        tick.onTimer = [this] { ticks.push_back(clock.now()); };
        policy.setWallClock([this] { return wall; });
        policy.start();
    }
    std::optional<ClockPolicy::Wake> Plan() {
        return policy.plan([this] {
            ++coveredAsked;
            return covered;
        });
    }
    // Wakes when the plan says and plays what is due; the wake changed
    // something seen when `seen`.
    ClockPolicy::Wake WakeAsPlanned(bool seen = false) {
        const auto w = Plan();
        EXPECT_TRUE(w);
        if (!w) return {};
        wall += w->in;
        policy.catchUp();
        policy.woke(seen);
        return *w;
    }
};

TEST_F(BareClock, WallTimeRunsFromTheGameClockAndStandsWhileStopped) {
    EXPECT_EQ(policy.wallTime(), 0);
    wall += 50;
    EXPECT_EQ(policy.wallTime(), 50);
    policy.catchUp();
    wall += 70;
    policy.catchUp();
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{50, 120})) << "a late tick happens when it is played";
    EXPECT_EQ(clock.now(), 120);

    policy.setRunning(false);
    EXPECT_FALSE(policy.drives());
    wall += 1000;
    policy.catchUp();
    EXPECT_EQ(clock.now(), 120) << "a stopped wall clock moves nothing";
    EXPECT_FALSE(Plan()) << "nor is there a wake to plan";
    clock.advanceTo(400);  // moved by hand
    policy.setRunning(true);
    EXPECT_EQ(policy.wallTime(), 400) << "wall time goes on from the game clock";
    wall += 30;
    EXPECT_EQ(policy.wallTime(), 430);
}

TEST_F(BareClock, NothingRunsBeforeStartUpOrWithoutATimer) {
    ClockPolicy before{clock};
    before.setWallClock([this] { return wall; });
    EXPECT_FALSE(before.plan({}));
    tick.setEnabled(false);
    EXPECT_FALSE(Plan());
}

TEST_F(BareClock, ALateTickFiresOnceAndTheRhythmGoesOn) {
    wall += 380;  // a stall: seven ticks were due
    policy.catchUp();
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{380}));
    const auto w = Plan();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->at, 430);
    EXPECT_EQ(w->in, 50);
}

TEST_F(BareClock, ACoveredQuietSceneSleepsAndThenPlaysEveryTickOnTime) {
    for (int i = 0; i < ClockPolicy::kQuietWakes; ++i) {
        const auto w = WakeAsPlanned();
        EXPECT_EQ(w.in, 50) << "wake " << i << " is on time";
    }
    EXPECT_EQ(coveredAsked, 0) << "the cover is asked about only once the scene is quiet";
    const std::size_t before = ticks.size();
    const std::int64_t from = policy.wallTime();
    const auto sleep = Plan();
    ASSERT_TRUE(sleep);
    EXPECT_EQ(coveredAsked, 1);
    EXPECT_EQ(sleep->in, ClockPolicy::kQuietSleepMs);
    EXPECT_TRUE(policy.sleeping());
    EXPECT_EQ(Plan()->at, sleep->at) << "planning again keeps the sleep";

    wall += sleep->in;
    ASSERT_EQ(policy.wallTime(), sleep->at);
    policy.catchUp();
    EXPECT_FALSE(policy.sleeping());
    ASSERT_EQ(ticks.size() - before, static_cast<std::size_t>(ClockPolicy::kQuietSleepMs / 50));
    for (std::size_t i = before; i < ticks.size(); ++i)
        EXPECT_EQ(ticks[i], from + 50 * static_cast<std::int64_t>(i - before + 1)) << "each tick at its own time";
}

TEST_F(BareClock, WhatIsSeenThePlayerOrAnUncoveredSceneKeepTicksOnTime) {
    struct Case {
        const char* what;
        bool seen;
        bool player;
        bool covered;
    } cases[] = {
        {"the last wake changed something seen", true, false, true},
        {"the player acted", false, true, true},
        {"nothing covers the scene", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        covered = c.covered;
        for (int i = 0; i < ClockPolicy::kQuietWakes; ++i) WakeAsPlanned(c.seen);
        if (c.player) policy.playerActed();
        const auto w = Plan();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->in, 50);
        EXPECT_FALSE(policy.sleeping());
        policy.playerActed();
    }
}

TEST_F(BareClock, AnEntryInTheMiddleOfASleepPlaysTheTicksUpToThen) {
    for (int i = 0; i < ClockPolicy::kQuietWakes; ++i) WakeAsPlanned();
    const auto sleep = Plan();
    ASSERT_TRUE(sleep && policy.sleeping());
    const std::size_t before = ticks.size();
    wall += 1000;
    policy.playerActed();
    policy.catchUp();
    EXPECT_EQ(ticks.size() - before, 20u);
    EXPECT_EQ(ticks.back(), policy.wallTime());
    EXPECT_EQ(Plan()->in, 50) << "from then on every tick is on time";
}

// The real-time timer played by hand on a wall clock the test sets.
struct HandClock : brisko::desktop::testing::HandClockWindow {
    // Lets the timer wake when it planned to; says whether that was later
    // than the next tick was due.
    bool WakeLate() {
        const bool late = w.plannedWake() > f.clock.nextDue();
        wall = w.plannedWake();
        w.wake();
        return late;
    }
};

TEST_F(HandClock, BehindTheTitleCardItSleepsAndThenPlaysEveryTickOnTime) {
    // The same game with every tick on time.
    GameWindow punctual;
    punctual.setWallClockRunning(false);
    punctual.start();

    ASSERT_TRUE(f.pictitle.Visible);
    int late = 0;
    qint64 longest = 0;
    for (int i = 0; i < 40; ++i) {
        const qint64 before = wall;
        late += WakeLate();
        longest = std::max(longest, wall - before);
    }
    EXPECT_GT(late, 0) << "nothing can be seen changing: it sleeps";
    EXPECT_EQ(longest, 5000) << "five seconds at a time";
    punctual.game().clock.advanceTo(wall);
    EXPECT_EQ(brisko::StateHash(f), brisko::StateHash(punctual.game())) << "every tick it slept through was played";

    // NEXT in the middle of a sleep: the ticks up to that moment come first,
    // then the click; from then on every tick is on time again.
    ASSERT_GE(w.plannedWake() - wall, 1000);
    wall += 500;
    ASSERT_TRUE(w.callGame([this] { f.cmdgo_Click(); }));
    punctual.game().clock.advanceTo(wall);
    punctual.game().cmdgo_Click();
    EXPECT_EQ(brisko::StateHash(f), brisko::StateHash(punctual.game()));
    EXPECT_EQ(w.plannedWake(), f.clock.nextDue());
}

TEST_F(HandClock, StoppingTheWallClockInASleepPlaysTheTicksUpToThen) {
    while (w.plannedWake() <= f.clock.nextDue()) WakeLate();
    wall += 700;
    w.setWallClockRunning(false);
    EXPECT_EQ(f.clock.now(), wall);
    GameWindow punctual;
    punctual.setWallClockRunning(false);
    punctual.start();
    punctual.game().clock.advanceTo(wall);
    EXPECT_EQ(brisko::StateHash(f), brisko::StateHash(punctual.game()));
}

TEST_F(HandClock, InPlayEveryTickIsOnTime) {
    ASSERT_TRUE(w.callGame([this] { f.cmdgo_Click(); }));  // the introduction
    ASSERT_TRUE(w.callGame([this] { f.cmdgo_Click(); }));  // level 1
    ASSERT_FALSE(f.picblue.Visible);
    for (int i = 0; i < 200; ++i) ASSERT_FALSE(WakeLate()) << "wake " << i;
    // Dead, and with the bunnies stopped nothing changes until the
    // countdown ends; the level is not covered, so its end shows on time.
    ASSERT_TRUE(w.callGame([this] {
        f.tmrbunnys.setEnabled(false);
        f.tmrbunnyz.setEnabled(false);
        f.mnuDie_Click();
    }));
    while (f.deathcount > 0) ASSERT_FALSE(WakeLate()) << "countdown " << f.deathcount;
}

}  // namespace

int main(int argc, char** argv) { return brisko::desktop::testing::RunQtTests(argc, argv); }
