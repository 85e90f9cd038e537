// Flying bunnies: wings over gaps, turning only at walls, falling only dead.
#include <string>
#include <vector>

#include "play_fixture.h"

namespace {

using brisko::testing::Play;
using FlyingBunnies = Play;

// On level 4 the bunny starts at Left 1000 going left at 50 a tick over lava whose top is at 4300.
// It turns at the floor's left end, 100, and again at 3600, before plat(5) at 4200. From 1000 it
// takes 18 ticks to reach 100, then 70 ticks to reach 3600.
TEST_F(FlyingBunnies, FliesOverLevelFoursLavaBetweenTheTwoWalls) {
    Put(f.plat[4], 100, 5000, 5000, 500);
    Put(f.plat[5], 4200, 4200, 900, 1100);
    Put(f.plat[10], 0, 1700, 7700, 400);
    Put(f.mad[0], 100, 4300, 4100, 700);
    Put(f.bunnyz[0], 1000, 3700);

    float expected = 1000;
    std::string dir = "L";
    for (int tick = 1; tick <= 300; ++tick) {
        SCOPED_TRACE("tick " + std::to_string(tick));
        f.tmrbunnyz_Timer();
        expected += dir == "L" ? -50.0f : 50.0f;
        std::string shown = "F" + dir;
        // In a turning tick the costume shows the plain new direction, with no wings, even though
        // the bunny is over lava.
        if (expected == 100) shown = dir = "R";   // the left wall; no wings in the turning tick
        if (expected == 3600) shown = dir = "L";  // plat(5)
        ASSERT_EQ(f.bunnyz[0].Left, expected);
        ASSERT_EQ(f.bunnyz[0].Top, 3700.0f) << "its feet run along the top of the lava";
        ASSERT_EQ(FlyingCostume(0), shown);
        for (auto* c : {&f.bunnyzleft[0], &f.bunnyzright[0], &f.bunnyzfleft[0], &f.bunnyzfright[0], &f.bunnyzdead[0]}) {
            ASSERT_EQ(c->Left, expected);
            ASSERT_EQ(c->Top, 3700.0f);
        }
    }
    // The parked bunny 5 moves left 50 a tick along with the others, 300 ticks times 50 past
    // -7000. Its Top never changes, because a living flying bunny does not fall.
    EXPECT_EQ(f.bunnyz[5].Top, -7000.0f) << "a living flying bunny never falls, parked or not";
    EXPECT_EQ(f.bunnyz[5].Left, -7000.0f - 300 * 50);
}

// Both platforms have the same top, so the bunny crosses the 700-wide gap between 3000 and 3700
// with no turn. It shows wings for the three steps whose support check, made before the move,
// found no platform below.
TEST_F(FlyingBunnies, SpreadsItsWingsOverAGapAndFoldsThemBeyond) {
    // plat(4) ends at 3000, plat(5) starts at 3700, both with their top at the
    // bunny's feet; plat(5)'s left side is therefore no wall.
    Put(f.plat[4], 1000, 4000, 2000, 400);
    Put(f.plat[5], 3700, 4000, 2000, 400);
    Put(f.bunnyz[1], 2850, 3400);
    f.bunnyzleft[1].Visible = false;
    f.bunnyzright[1].Visible = true;

    // Left after each tick and the costume shown: the wings follow the
    // support found before the step.
    const std::vector<std::pair<float, std::string>> expected = {
        {2900, "R"}, {2950, "R"}, {3000, "R"}, {3050, "FR"}, {3100, "FR"}, {3150, "FR"}, {3200, "R"}, {3250, "R"},
    };
    for (const auto& [left, costume] : expected) {
        f.tmrbunnyz_Timer();
        EXPECT_EQ(f.bunnyz[1].Left, left);
        EXPECT_EQ(FlyingCostume(1), costume) << "at Left " << left;
        EXPECT_EQ(f.bunnyz[1].Top, 3400.0f);
    }
}

TEST_F(FlyingBunnies, SpeedsDependOnDirectionAndTheBossLevel) {
    struct Case {
        bool boss;
        bool right;
        float step;
    };
    // In the boss-level case only leftward flight speeds up to 200 a tick; rightward flight stays
    // at 50. hideall clears the field before each case, so the cases do not affect one another.
    for (const Case c :
         {Case{false, false, -50}, Case{false, true, 50}, Case{true, false, -200}, Case{true, true, 50}}) {
        SCOPED_TRACE(std::string(c.boss ? "boss level, " : "") + (c.right ? "right" : "left"));
        f.hideall();
        if (c.boss) MakeBoss();
        Put(f.bunnyz[3], 4000, 5800);
        f.bunnyzleft[3].Visible = !c.right;
        f.bunnyzright[3].Visible = c.right;
        f.tmrbunnyz_Timer();
        EXPECT_EQ(f.bunnyz[3].Left, 4000 + c.step);
    }
}

TEST_F(FlyingBunnies, ADeadOneFallsAHundredATickOnEveryLevel) {
    for (const bool boss : {false, true}) {
        SCOPED_TRACE(boss ? "boss level" : "ordinary level");
        f.hideall();
        if (boss) MakeBoss();
        Put(f.plat[6], 1500, 3000, 2000, 400);
        Put(f.bunnyz[2], 2000, 2000);
        f.bunnyzleft[2].Visible = false;
        f.bunnyzdead[2].Visible = true;
        for (int t = 1; t <= 12; ++t) {
            f.tmrbunnyz_Timer();
            // A dead bunny drops 100 a tick from 2000 to 2100, 2200 and 2300. It stops at 2400 on
            // plat(6), whose top is 3000, and keeps its Left and its dead costume on both kinds of
            // level.
            ASSERT_EQ(f.bunnyz[2].Top, t < 4 ? 2000.0f + 100.0f * static_cast<float>(t) : 2400.0f) << "tick " << t;
            ASSERT_EQ(f.bunnyz[2].Left, 2000.0f);
            ASSERT_EQ(FlyingCostume(2), "D");
        }
    }
}

TEST_F(FlyingBunnies, ADeadOneNeverTurnsBackToLife) {
    // The dead bunny lies against the left wall, where a living one would turn. The turn must not
    // swap the dead costume back for a living one.
    Put(f.bunnyz[4], 100, 5800);  // against the left wall, on the floor
    f.bunnyzleft[4].Visible = false;
    f.bunnyzdead[4].Visible = true;
    f.tmrbunnyz_Timer();
    EXPECT_EQ(FlyingCostume(4), "D");
}

TEST_F(FlyingBunnies, AnIndexOutsideTheFamilyIsIgnored) {
    // Index 6 and index -2 lie outside the bunny family, and both calls must simply do nothing.
    EXPECT_NO_THROW(f.MoveBunnyz(6, 4, 50));
    EXPECT_NO_THROW(f.bunnyzTurn(-2, 4));
}

}  // namespace
