// Spiked bunnies walking, turning and falling, and the boss going up and down
// and launching flying bunnies.
#include <string>
#include <vector>

#include "play_fixture.h"

namespace {

using brisko::testing::Play;
using SpikedBunnies = Play;

// After hideall the bunny is 600 wide, and it stands on plat(5) because 3200 + 600 = 3800. Walking
// left 50 a tick, it reaches 3300, plat(6)'s right edge, and turns. Walking right, it turns at
// 4800, where its right side meets plat(5)'s end at 5400.
TEST_F(SpikedBunnies, PatrolsLevelOnesLedgeBetweenTheWallAndTheEdge) {
    Put(f.plat[4], 0, 4900, 8800, 1600);
    Put(f.plat[5], 0, 3800, 5400, 1900);
    Put(f.plat[6], 0, 2700, 3300, 2000);
    Put(f.bunnys[0], 4000, 3200);

    // The model turns on the tick the bunny arrives, so the costume check on that same tick
    // already expects the new direction.
    float expected = 4000;
    char dir = 'L';
    for (int tick = 1; tick <= 200; ++tick) {
        SCOPED_TRACE("tick " + std::to_string(tick));
        f.tmrbunnys_Timer();
        expected += dir == 'L' ? -50 : 50;
        if (expected == 3300) dir = 'R';  // the wall plat(6)
        if (expected == 4800) dir = 'L';  // the right end of plat(5)
        ASSERT_EQ(f.bunnys[0].Left, expected);
        ASSERT_EQ(f.bunnys[0].Top, 3200.0f);
        ASSERT_EQ(SpikedCostume(0), dir);
        // All three costume sprites follow the bunny's box every tick, shown or not.
        for (auto* c : {&f.bunnysleft[0], &f.bunnysright[0], &f.bunnysdead[0]}) {
            ASSERT_EQ(c->Left, expected);
            ASSERT_EQ(c->Top, 3200.0f);
        }
    }
    // hideall parks bunnys(1) at -8000 with nothing under it, so it falls 50 a tick: 200 ticks
    // bring it to 2000.
    EXPECT_EQ(f.bunnys[1].Left, -8000.0f) << "a bunny the level does not place only falls";
    EXPECT_EQ(f.bunnys[1].Top, -8000.0f + 200 * 50);
}

TEST_F(SpikedBunnies, FallsFiftyATickThenWalksWhereItLands) {
    Put(f.bunnys[2], 2000, 5700);
    // The bunny's bottom starts at 6300, 100 above the floor at 6400. Two 50-steps land it at
    // 5800. A tick either falls or walks, never both, so Left changes only from the third tick on.
    const float lefts[] = {2000, 2000, 1950, 1900};
    const float tops[] = {5750, 5800, 5800, 5800};
    for (int t = 0; t < 4; ++t) {
        f.tmrbunnys_Timer();
        EXPECT_EQ(f.bunnys[2].Left, lefts[t]) << "tick " << t + 1;
        EXPECT_EQ(f.bunnys[2].Top, tops[t]) << "tick " << t + 1;
    }
}

TEST_F(SpikedBunnies, WalksOffAPlatformEndThatIsOffItsGridAndFalls) {
    // The walk runs 2000, 1950, ... and never meets 1025, so no end stops it.
    Put(f.plat[4], 1025, 3000, 3000, 400);  // left end not on the bunny's 50-twip grid
    Put(f.bunnys[1], 2000, 2400);
    int ticks = 0;
    while (f.bunnys[1].Left > 400) {
        f.tmrbunnys_Timer();
        ASSERT_EQ(SpikedCostume(1), 'L') << "no turn at an end it never meets exactly";
        ASSERT_EQ(f.bunnys[1].Top, 2400.0f);
        ASSERT_LT(++ticks, 100);
    }
    // At 400 it overlaps the platform no more: it falls in place, still facing left.
    f.tmrbunnys_Timer();
    // At Left 400 its right side is at 1000, short of the 1025 end. The next tick therefore drops
    // it 50 with no sideways step.
    EXPECT_EQ(f.bunnys[1].Left, 400.0f);
    EXPECT_EQ(f.bunnys[1].Top, 2450.0f);
    EXPECT_EQ(SpikedCostume(1), 'L');
}

TEST_F(SpikedBunnies, PlatformsAboveAndBelowItAreNoWalls) {
    // Walking left on plat(4): plat(5) ends at the bunny's head height and
    // plat(6) is level with its feet, both with a right edge at 2000. Only
    // plat(4)'s own left end at 1500 turns it.
    Put(f.plat[4], 1500, 3800, 3500, 400);
    // plat(5) runs from 2200 down to 3200, the bunny's top. plat(6)'s top is 3800, the bunny's
    // bottom.
    Put(f.plat[5], 1000, 2200, 1000, 1000);
    Put(f.plat[6], 0, 3800, 2000, 400);
    Put(f.bunnys[0], 2500, 3200);
    std::vector<float> turns;
    for (int t = 0; t < 80; ++t) {
        const char before = SpikedCostume(0);
        f.tmrbunnys_Timer();
        // Left is recorded on each tick whose costume differs from the one before it.
        if (SpikedCostume(0) != before) turns.push_back(f.bunnys[0].Left);
    }
    // The second turn is at plat(4)'s right end: 5000 - 600 = 4400.
    EXPECT_EQ(turns, (std::vector<float>{1500, 4400}));
}

// From 5000 the dead bunny needs 800 / 50 = 16 ticks to reach 5800, where its 600 height meets the
// floor at 6400. After that it stays put, and the wall at its left never turns it.
TEST_F(SpikedBunnies, ADeadBunnyFallsAndStaysDeadAgainstAWall) {
    Put(f.bunnys[3], 100, 5000);  // against the left wall
    f.bunnysleft[3].Visible = false;
    f.bunnysdead[3].Visible = true;
    for (int t = 1; t <= 30; ++t) {
        f.tmrbunnys_Timer();
        ASSERT_EQ(SpikedCostume(3), 'D') << "tick " << t;
        ASSERT_EQ(f.bunnys[3].Top, t < 16 ? 5000.0f + 50.0f * static_cast<float>(t) : 5800.0f) << "tick " << t;
        ASSERT_EQ(f.bunnys[3].Left, 100.0f);
        ASSERT_EQ(f.bunnysdead[3].Top, f.bunnys[3].Top);
    }
}

// MakeBoss places bunnys(0) at 5800,1800 with size 2600x3350. The path moves 250 a tick and is cut
// at 150 and 3050, where the boss reverses. For example, 300 - 250 would give 50, so the top stops
// at 150. Launches appear at 150, at 1650 on the way down, and at 3050.
TEST_F(SpikedBunnies, TheBossRisesSinksAndLaunchesOnTheWayDown) {
    MakeBoss();
    f.bunnysleft[3].Visible = false;
    f.bunnysdead[3].Visible = true;  // dead bunnies lie still on the boss level

    // The boss's top at the end of each tick, and which flying bunny it
    // launched in that tick (-1 none).
    struct Step {
        float top;
        int launch;
    };
    const Step path[] = {
        {1550, -1}, {1300, -1}, {1050, -1}, {800, -1},  {550, -1},  {300, -1},  {150, 0},   {400, -1},
        {650, -1},  {900, -1},  {1150, -1}, {1400, -1}, {1650, 1},  {1900, -1}, {2150, -1}, {2400, -1},
        {2650, -1}, {2900, -1}, {3050, 2},  {2800, -1}, {2550, -1}, {2300, -1}, {2050, -1}, {1800, -1},
        {1550, -1}, {1300, -1}, {1050, -1}, {800, -1},  {550, -1},  {300, -1},  {150, 0},   {400, -1},
    };
    // These are the launch tops for flying bunnies 0, 1 and 2; all three are launched at Left
    // 5600.
    const float launchTops[] = {2400, 3800, 5500};
    int tick = 0;
    for (const Step& s : path) {
        SCOPED_TRACE("tick " + std::to_string(++tick));
        // Before every tick, flying bunnies 0 to 2 are reset to parked, dead, with the right-wings
        // costume up. A launch then shows as a move with the dead costume hidden and the left
        // costume shown.
        for (int k = 0; k <= 2; ++k) {
            Put(f.bunnyz[k], -7000, -7000);
            f.bunnyzleft[k].Visible = false;
            f.bunnyzdead[k].Visible = true;
            f.bunnyzfright[k].Visible = true;
        }
        // Bunny 3 is parked at -8000 with nothing under it, so an unchanged Top shows that no
        // spiked bunny falls on the boss level.
        const float deadTop = f.bunnys[3].Top;
        f.tmrbunnys_Timer();

        ASSERT_EQ(f.bunnys[0].Top, s.top);
        ASSERT_EQ(f.bunnys[0].Left, 5800.0f) << "never sideways";
        ASSERT_TRUE(f.bunnys[0].Visible);
        // The boss's walking costumes stay at -5000 instead of following it.
        EXPECT_EQ(f.bunnysleft[0].Left, -5000.0f);
        EXPECT_EQ(f.bunnysright[0].Left, -5000.0f);
        for (int k = 0; k <= 2; ++k) {
            SCOPED_TRACE("flying bunny " + std::to_string(k));
            if (k == s.launch) {
                EXPECT_EQ(f.bunnyz[k].Left, 5600.0f);
                EXPECT_EQ(f.bunnyz[k].Top, launchTops[k]);
                EXPECT_FALSE(f.bunnyzdead[k].Visible);
                EXPECT_TRUE(f.bunnyzleft[k].Visible);
                EXPECT_TRUE(f.bunnyzfright[k].Visible) << "other costumes are left for its own timer";
            } else {
                EXPECT_EQ(f.bunnyz[k].Left, -7000.0f);
                EXPECT_TRUE(f.bunnyzdead[k].Visible);
            }
        }
        EXPECT_EQ(f.bunnys[1].Left, -8000.0f) << "bunnies do not walk on the boss level";
        EXPECT_EQ(f.bunnys[3].Top, deadTop);
    }
}

// bunnys(1) stands on the floor (5800 + 600 = 6400). Advancing the clock by 50 yields exactly one
// tick of 50 to the left. With the timer disabled, 500 more leaves both the bunny and its costume
// where they were.
TEST_F(SpikedBunnies, TheTimerDrivesTheTickAndStopsEverythingWhenOff) {
    Put(f.bunnys[1], 2000, 5800);
    f.clock.advanceBy(50);
    EXPECT_EQ(f.bunnys[1].Left, 1950.0f);
    f.tmrbunnys.setEnabled(false);
    f.clock.advanceBy(500);
    EXPECT_EQ(f.bunnys[1].Left, 1950.0f);
    EXPECT_EQ(f.bunnysleft[1].Left, 1950.0f);
}

TEST_F(SpikedBunnies, AnIndexOutsideTheFamilyIsIgnored) {
    // The spiked family has indices 0 to 4, so 5, -1 and 7 all fall outside it.
    EXPECT_NO_THROW(f.Movebunnys(5, 4, 50));
    EXPECT_NO_THROW(f.Movebunnys(-1, 4, 50));
    EXPECT_NO_THROW(f.bunnysTurn(7, 2));
}

}  // namespace
