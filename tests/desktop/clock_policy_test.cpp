// The clock policy: wall time, catching up, and sleeping behind a cover,
// first on a bare clock and then as the window plays it.
#include <algorithm>
#include <utility>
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

// Two timers out of step, as the acorns' and the bunnies' after a stall:
// "acorns" every 25 ms from 0, showing nothing unless `flying`, and
// "bunnies" every 50 ms from 10, each tick seen. Wakes as planned; every
// tick logged with its game time.
struct TwoTimers : ::testing::Test {
    forms::Clock clock;
    forms::Timer acorns{clock, "tmracorns", 25, true};
    forms::Timer bunnies{clock, "tmrbunnys", 50, false};
    std::vector<std::pair<char, std::int64_t>> ticks;
    std::int64_t wall = 10;  // the game clock's time, for short
    ClockPolicy policy{clock};
    bool flying = false;
    bool seen = false;  // what the next wake shows
    void SetUp() override {
        acorns.onTimer = [this] {
            ticks.emplace_back('a', clock.now());
            seen = seen || flying;
        };
        bunnies.onTimer = [this] {
            ticks.emplace_back('b', clock.now());
            seen = true;
        };
        clock.advanceTo(10);
        bunnies.setEnabled(true);
        policy.setWallClock([this] { return wall; });
        policy.start();
    }
    // Wakes as planned; the length of the wait.
    std::int64_t Wake() {
        const auto w = policy.plan([] { return false; });
        EXPECT_TRUE(w);
        if (!w) return 0;
        wall += w->in;
        seen = false;
        policy.catchUp();
        policy.woke(seen);
        return w->in;
    }
    // The same ticks with every one on time.
    std::vector<std::pair<char, std::int64_t>> OnTime(std::int64_t from, std::int64_t to) const {
        std::vector<std::pair<char, std::int64_t>> log;
        for (std::int64_t t = from + 1; t <= to; ++t) {
            if (t % 25 == 0) log.emplace_back('a', t);
            if (t % 50 == 10) log.emplace_back('b', t);
        }
        return log;
    }
};

TEST_F(TwoTimers, QuietTicksWaitForTheNextWakeThatShowsAndArePlayedOnTime) {
    // On time while the acorns' own ticks may yet show something.
    std::vector<std::int64_t> waits;
    while (wall < 500) waits.push_back(Wake());
    EXPECT_EQ(waits.front(), 15) << "the acorns' first tick is woken for";
    EXPECT_FALSE(policy.putOff(bunnies));
    ASSERT_TRUE(policy.putOff(acorns)) << "their own ticks showed nothing";

    // From now on one wake in 50 ms, at the bunnies' ticks.
    const std::int64_t from = policy.wallTime();
    ticks.clear();
    int wakes = 0;
    while (wall < 1510) {
        Wake();
        ++wakes;
        EXPECT_EQ(wall % 50, 10) << "woken at " << wall;
    }
    EXPECT_EQ(wakes, 20);
    EXPECT_EQ(ticks, OnTime(from, wall)) << "every tick at its own time, in order";
}

TEST_F(TwoTimers, ThePlayerOrAQuietTickSeenOnItsOwnWakesTheTimerOnTimeAgain) {
    while (!policy.putOff(acorns)) Wake();
    // An acorn thrown: the player's key wakes the acorns' ticks on time,
    // and the flight keeps them so.
    policy.catchUp();
    policy.playerActed();
    flying = true;
    EXPECT_FALSE(policy.putOff(acorns));
    std::vector<std::int64_t> woken;
    for (int i = 0; i < 30; ++i) {
        Wake();
        woken.push_back(wall);
    }
    EXPECT_FALSE(policy.putOff(acorns));
    EXPECT_EQ(std::count_if(woken.begin(), woken.end(), [](std::int64_t t) { return t % 25 == 0; }), 20)
        << "every acorn tick of the flight woken for";

    // With the bunnies stopped every tick is on time, the quiet ones too.
    flying = false;
    bunnies.setEnabled(false);
    for (int i = 0; i < 3 * ClockPolicy::kQuietTicks; ++i) EXPECT_EQ(Wake(), 25) << "wake " << i;
    EXPECT_TRUE(policy.putOff(acorns));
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
    while (w.plannedWake() - wall < 1000) WakeLate();  // asleep under the title card
    wall += 700;
    w.setWallClockRunning(false);
    EXPECT_EQ(f.clock.now(), wall);
    GameWindow punctual;
    punctual.setWallClockRunning(false);
    punctual.start();
    punctual.game().clock.advanceTo(wall);
    EXPECT_EQ(brisko::StateHash(f), brisko::StateHash(punctual.game()));
}

TEST_F(HandClock, InPlayEveryTickThatShowsIsOnTime) {
    GameWindow punctual;
    punctual.setWallClockRunning(false);
    punctual.start();
    ASSERT_TRUE(w.callGame([this] { f.cmdgo_Click(); }));  // the introduction
    ASSERT_TRUE(w.callGame([this] { f.cmdgo_Click(); }));  // level 1
    punctual.game().cmdgo_Click();
    punctual.game().cmdgo_Click();
    ASSERT_FALSE(f.picblue.Visible);
    // The bunnies walk every 50 ms; the parked acorns' ticks in between show
    // nothing, and soon wait for the bunnies' wake.
    int late = 0;
    for (int i = 0; i < 200; ++i) {
        ASSERT_LE(w.plannedWake() - f.clock.nextDue(), ClockPolicy::kPutOffMs) << "wake " << i;
        ASSERT_LE(w.plannedWake(), f.tmrbunnys.due()) << "the bunnies never wait";
        late += WakeLate();
    }
    EXPECT_GT(late, 50);
    punctual.game().clock.advanceTo(wall);
    EXPECT_EQ(brisko::StateHash(f), brisko::StateHash(punctual.game())) << "every tick played at its time";
    // Dead, and with the bunnies stopped nothing changes until the
    // countdown ends; the level is not covered, so its end shows on time.
    ASSERT_TRUE(w.callGame([this] {
        f.tmrbunnys.setEnabled(false);
        f.tmrbunnyz.setEnabled(false);
        f.mnuDie_Click();
    }));
    while (f.deathcount > 0) {
        ASSERT_LE(w.plannedWake(), f.tmrmove.due()) << "countdown " << f.deathcount;
        WakeLate();
    }
}

}  // namespace

int main(int argc, char** argv) { return brisko::desktop::testing::RunQtTests(argc, argv); }
