// The movement tick: walking, walls, jumping, falling, climbing, costumes.
#include <gtest/gtest.h>

#include <vector>

#include "player_fixture.h"

namespace {

using brisko::frmBrisko;
using brisko::testing::EmptyField;
using brisko::testing::Place;

using Movement = EmptyField;

// Which of the six costumes are shown, as a string of 0/1 in the order
// right, left, jump right, jump left, climbing, dead.
std::string Shown(frmBrisko& f) {
    // Builds one character per costume in the fixed order of the list below, so the expected
    // strings depend on that order.
    std::string s;
    for (auto* c : {&f.briskoright, &f.briskoleft, &f.briskojright, &f.briskojleft, &f.briskoup, &f.briskodead})
        s += c->Visible ? '1' : '0';
    return s;
}

// A down intent with nowhere to go and a jump count of 1 are both cleared within a tick without
// moving him. Every costume except the dead one is laid over the hit box at 2000,5700, and the
// pose alone decides which one shows.
TEST_F(Movement, StandingStillKeepsHimInPlaceAndDressesHimForHisPose) {
    f.movedir = brisko::kDown;  // a leftover intent with nowhere to go
    f.jumpcount = 1;
    Ticks(3);
    EXPECT_EQ(f.brisko.Left, 2000.0f);
    EXPECT_EQ(f.brisko.Top, 5700.0f);
    EXPECT_EQ(f.movedir, brisko::kNowhere);
    EXPECT_EQ(f.jumpcount, 0);
    EXPECT_EQ(Shown(f), "100000");
    for (auto* c : {&f.briskoright, &f.briskoleft, &f.briskojright, &f.briskojleft, &f.briskoup}) {
        EXPECT_EQ(c->Left, 2000.0f) << c->name();
        EXPECT_EQ(c->Top, 5700.0f) << c->name();
    }
    EXPECT_EQ(f.briskodead.Left, 2000.0f);
    EXPECT_EQ(f.briskodead.Top, 6040.0f) << "the dead costume lies 340 below the hit box's top";

    f.pose = brisko::kFacingLeft;
    Ticks(1);
    EXPECT_EQ(Shown(f), "010000");
}

// One key press is one 50-twip step. On the ground the direction is used up in that tick, so a
// following tick without a key leaves him at 2050.
TEST_F(Movement, OneKeyGivesOneStepAndTheStepTurnsHim) {
    KeyTick('6');
    EXPECT_EQ(f.brisko.Left, 2050.0f);
    EXPECT_EQ(f.pose, brisko::kFacingRight);
    EXPECT_EQ(f.movedir, brisko::kNowhere) << "used up on the ground";
    Ticks(1);
    EXPECT_EQ(f.brisko.Left, 2050.0f);

    KeyTick('4');
    EXPECT_EQ(f.brisko.Left, 2000.0f);
    EXPECT_EQ(f.pose, brisko::kFacingLeft);
    EXPECT_EQ(Shown(f), "010000");
    EXPECT_EQ(f.briskoleft.Left, 2000.0f);
}

// Walls are 300 wide and reach the floor. His hit box spans 600 from its left, so a wall at 2600
// touches his right side and blocks the step, while one at 2650 leaves a 50 gap he can step into.
// The last case puts a wall on his right while he moves left, and it does not stop him.
TEST_F(Movement, AWallTouchingHisSideStopsTheStep) {
    struct Case {
        char key;
        float wallLeft;
        float expectedLeft;
    };
    for (const Case& c : {Case{'6', 2600, 2000}, Case{'6', 2650, 2050}, Case{'4', 1700, 2000}, Case{'4', 1650, 1950},
                          Case{'4', 2600, 1950}}) {
        SCOPED_TRACE(std::string(1, c.key) + " wall at " + std::to_string(c.wallLeft));
        // The same field is reused across cases, so his place is reset and platform 6 is placed
        // again each time.
        f.brisko.Left = 2000;
        Place(f.plat[6], c.wallLeft, 4000, 300, 2400);  // standing on the floor
        KeyTick(c.key);
        EXPECT_EQ(f.brisko.Left, c.expectedLeft);
    }
    // The outer walls stop him too.
    f.brisko.Left = 100;
    KeyTick('4');
    EXPECT_EQ(f.brisko.Left, 100.0f);
}

TEST_F(Movement, AnUnobstructedJumpRisesTwoThousandTwipsAndComesBack) {
    // Key '0' arms the jump with a count of 20.
    f.clicker_KeyPress('0');
    EXPECT_EQ(f.jumpcount, 20);
    std::vector<float> tops;
    // Tick 1 rises 200, the kick plus the first rise, to 5500. Ticks 2 to 19 rise 100 each to
    // 3700, 2000 above the start. The count reaches 1 at the top and stays at 1 through the fall,
    // dropping to 0 only on the landing tick.
    for (int t = 1; t <= 40; ++t) {
        f.tmrmove_Timer();
        tops.push_back(f.brisko.Top);
        if (t == 1) {
            EXPECT_EQ(f.jumpcount, 19);
        }
        if (t == 19) {
            EXPECT_EQ(f.jumpcount, 1);
        }
        if (t == 20) {
            EXPECT_EQ(f.pose, brisko::kAirRight) << "airborne facing right";
        }
        if (t == 39) {
            EXPECT_EQ(f.jumpcount, 1) << "back on the floor's level but not yet landed";
            EXPECT_EQ(f.pose, brisko::kAirRight);
            EXPECT_EQ(Shown(f), "001000");
        }
    }
    // One value per tick: 5500, then 18 rising tops, then 20 falling tops from 3800 to 5700, then
    // 5700 again on tick 40 when he lands.
    std::vector<float> expected{5500};
    for (float top = 5400; top >= 3700; top -= 100) expected.push_back(top);  // ticks 2..19
    for (float top = 3800; top <= 5700; top += 100) expected.push_back(top);  // ticks 20..39
    expected.push_back(5700);                                                 // tick 40: landed
    EXPECT_EQ(tops, expected);
    EXPECT_EQ(f.jumpcount, 0);
    EXPECT_EQ(f.movedir, brisko::kNowhere);
    EXPECT_EQ(f.pose, brisko::kFacingRight);
    EXPECT_EQ(Shown(f), "100000");
}

// The direction key given with the jump is held for the whole flight, giving 40 steps of 50 from
// 2000 to 4000. It also turns the pose to airborne right even though he faced left, and it is
// cleared only on landing.
TEST_F(Movement, AJumpWithADirectionCarriesHimSidewaysUntilHeLands) {
    f.pose = brisko::kFacingLeft;
    f.clicker_KeyPress('0');
    f.clicker_KeyPress('6');
    Ticks(1);
    EXPECT_EQ(f.brisko.Left, 2050.0f);
    EXPECT_EQ(f.brisko.Top, 5500.0f);
    EXPECT_EQ(f.pose, brisko::kAirRight);
    EXPECT_EQ(f.movedir, brisko::kRight) << "the direction holds in the air";
    Ticks(39);
    EXPECT_EQ(f.brisko.Left, 4000.0f) << "40 steps of 50";
    EXPECT_EQ(f.brisko.Top, 5700.0f);
    EXPECT_EQ(f.pose, brisko::kFacingRight);
    EXPECT_EQ(f.movedir, brisko::kNowhere);
}

// With the underside at 5400, the first tick leaves him 100 short of it. The second brings his
// head to 5400, where up() sees contact and drops the count to 0, so he falls 100 a tick from the
// next tick.
TEST_F(Movement, ACeilingEndsTheRise) {
    Place(f.plat[4], 1000, 4400, 3000, 1000);  // underside at 5400, 300 above his head
    f.clicker_KeyPress('0');
    Ticks(1);
    EXPECT_EQ(f.brisko.Top, 5500.0f) << "kick and first rise, 100 below the ceiling";
    EXPECT_EQ(f.jumpcount, 19);
    Ticks(1);
    EXPECT_EQ(f.brisko.Top, 5400.0f);
    EXPECT_EQ(f.up(), 1);
    EXPECT_EQ(f.jumpcount, 0) << "head contact ends the rise";
    Ticks(1);
    EXPECT_EQ(f.brisko.Top, 5500.0f) << "and he falls back";
    Ticks(2);
    EXPECT_EQ(f.brisko.Top, 5700.0f);
    EXPECT_EQ(f.pose, brisko::kAirRight) << "level with the floor, landing on the next tick";
    Ticks(1);
    EXPECT_EQ(f.brisko.Top, 5700.0f);
    EXPECT_EQ(f.pose, brisko::kFacingRight);
}

// The 200 of tick 1 takes him from 5700 to 5500, past an underside at 5600. His head is then
// inside the platform, where middle() and not up() reports it, so the ceiling never ends the rise
// and the end-of-tick check kills him.
TEST_F(Movement, ACeilingJustAboveHisHeadIsNotSeenUntilHeIsInIt) {
    Place(f.plat[4], 1000, 4600, 3000, 1000);  // underside at 5600, 100 above his head
    f.clicker_KeyPress('0');
    Ticks(1);
    EXPECT_EQ(f.brisko.Top, 5500.0f) << "the kick reaches the underside, the rise goes into the platform";
    EXPECT_EQ(f.middle(), 1);
    EXPECT_EQ(f.up(), 0);
    EXPECT_EQ(f.pose, brisko::kDead) << "inside a platform away from a ladder, the end of the tick kills him";
}

// The platform spans 1000 to 2600. At 2000 his 600-wide box still overlaps it and he stays up. At
// 2600 the overlap is gone, so the same tick both steps and falls 100. Over 22 more ticks he drops
// 2200 to 5600 and moves 1100 to 3700.
TEST_F(Movement, WalkingOffAnEdgeStepsAndFallsInTheSameTick) {
    Place(f.plat[5], 1000, 4000, 1600, 200);  // right edge at 2600
    f.brisko.Left = 1950;
    f.brisko.Top = 3300;
    KeyTick('6');
    EXPECT_EQ(f.brisko.Left, 2000.0f);
    EXPECT_EQ(f.brisko.Top, 3300.0f) << "still over the edge";
    EXPECT_EQ(f.pose, brisko::kFacingRight);
    f.brisko.Left = 2550;
    KeyTick('6');
    EXPECT_EQ(f.brisko.Left, 2600.0f);
    EXPECT_EQ(f.brisko.Top, 3400.0f);
    EXPECT_EQ(f.pose, brisko::kAirRight);
    EXPECT_EQ(Shown(f), "001000");
    Ticks(22);
    EXPECT_EQ(f.brisko.Top, 5600.0f) << "falling 100 a tick, with the step kept up";
    EXPECT_EQ(f.brisko.Left, 3700.0f);
    Ticks(1);
    EXPECT_EQ(f.brisko.Top, 5700.0f);
    EXPECT_EQ(f.pose, brisko::kAirRight) << "level with the floor, landing on the next tick";
    Ticks(1);
    EXPECT_EQ(f.brisko.Top, 5700.0f);
    EXPECT_EQ(f.brisko.Left, 3800.0f) << "a last step in the landing tick";
    EXPECT_EQ(f.pose, brisko::kFacingRight);
    EXPECT_EQ(f.movedir, brisko::kNowhere);
}

// The ladder reaches from 2000 to 6400, past the platform at 4000 to 4200. From 5700, each press
// climbs 100 with the first reaching 5600. Wholly on the ladder he passes up through the platform
// to 3300 in 23 presses. With part of him beside it, the platform's underside holds him at 4200
// for the rest of the 24 presses.
TEST_F(Movement, ClimbingUpThroughAPlatformNeedsHimWithinTheLaddersWidth) {
    struct Case {
        const char* what;
        float ladderLeft;
        float finalTop;
    };
    // A platform from 4000 to 4200 across the ladder; the ladder reaches from
    // 2000 down to the floor.
    for (const Case& c : {Case{"exactly within its width", 2000, 3300}, Case{"half beside it", 1800, 4200}}) {
        SCOPED_TRACE(c.what);
        // Each case calls the fixture's SetUp again, so it starts from a fresh field.
        SetUp();
        Place(f.plat[4], 1000, 4000, 3000, 200);
        Place(f.lad[0], c.ladderLeft, 2000, 600, 4400);
        std::vector<float> tops;
        for (int k = 0; k < 24; ++k) {
            KeyTick('8');
            EXPECT_EQ(f.pose, brisko::kClimbing);
            tops.push_back(f.brisko.Top);
            if (f.brisko.Top == 3300) break;
        }
        EXPECT_EQ(f.brisko.Top, c.finalTop);
        EXPECT_EQ(tops.front(), 5600.0f);
        EXPECT_EQ(Shown(f), "000010");
    }
}

// The ladder runs from 4000 to 6400 with no platform at its top. Standing there at 3300 counts as
// ground through ground(), though platground() sees no platform, and 24 presses of 100 bring him
// down to the floor at 5700.
TEST_F(Movement, ClimbingDownALadderThatStandsOnNothing) {
    Place(f.lad[1], 2000, 4000, 600, 2400);  // from 4000 down to the floor
    f.brisko.Top = 3300;                     // standing on its top
    EXPECT_EQ(f.ground(), 1);
    EXPECT_EQ(f.platground(), 0);
    for (int k = 1; k <= 24; ++k) {
        KeyTick('2');
        EXPECT_EQ(f.brisko.Top, static_cast<float>(3300 + k * 100)) << k;
    }
    EXPECT_EQ(f.brisko.Top, 5700.0f);
    KeyTick('2');
    EXPECT_EQ(f.brisko.Top, 5700.0f) << "the floor stops him";
    // Off the ladder he lets go and stands again.
    KeyTick('6');
    KeyTick('6');
    EXPECT_EQ(f.climbing, 1) << "still at the ladder";
    // With 13 steps he is at 2650, 50 past the ladder's right edge at 2600, and has let go. One
    // more tick restores the standing pose.
    for (int k = 0; k < 11; ++k) KeyTick('6');
    EXPECT_EQ(f.brisko.Left, 2650.0f);
    EXPECT_EQ(f.climbing, 0);
    Ticks(1);
    EXPECT_EQ(f.pose, brisko::kFacingRight);
}

// The platform's top at 4000 meets the ladder's top. Wholly on the ladder, one press takes him 100
// down into the platform. With part of him beside it he stays on the platform at 3300, though
// climbing is set.
TEST_F(Movement, ClimbingDownThroughAPlatformNeedsHimWithinTheLaddersWidth) {
    // A platform at 4000..4200 with a ladder standing on the floor through it.
    struct Case {
        const char* what;
        float ladderLeft;
        float topAfterOneStep;
    };
    for (const Case& c : {Case{"within the ladder", 2000, 3400}, Case{"half beside it", 1800, 3300}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        Place(f.plat[4], 1000, 4000, 3000, 200);
        Place(f.lad[0], c.ladderLeft, 4000, 600, 2400);
        f.brisko.Top = 3300;
        KeyTick('2');
        EXPECT_EQ(f.brisko.Top, c.topAfterOneStep);
        EXPECT_EQ(f.climbing, 1);
    }
}

// Climbing suspends gravity. A single '8' moves him 100 and he then hangs through five ticks.
TEST_F(Movement, ClimbingSuspendsGravityAndEndsWhereTheLadderEnds) {
    Place(f.lad[0], 2000, 2000, 600, 2000);  // 2000..4000, hanging in the air
    f.brisko.Top = 3000;
    f.clicker_KeyPress('8');
    Ticks(5);
    EXPECT_EQ(f.brisko.Top, 2900.0f) << "one step per key, then he hangs";
    EXPECT_EQ(f.pose, brisko::kClimbing);
    // Climbing past the top: at the top he steps above it, lets go and lands on it.
    int presses = 0;
    while (f.climbing == 1 && presses < 30) {
        KeyTick('8');
        ++presses;
    }
    // Seventeen presses of 100 take him from 2900 to 1200, 800 above the ladder's top at 2000,
    // where he lets go. He then drops 100 to 1300, which is the standing top on a surface at 2000,
    // as 5700 is for the floor at 6400, and lands there on the next tick.
    EXPECT_EQ(presses, 17);
    EXPECT_EQ(f.brisko.Top, 1200.0f);
    EXPECT_EQ(f.climbing, 0);
    Ticks(1);
    EXPECT_EQ(f.brisko.Top, 1300.0f);
    EXPECT_EQ(f.pose, brisko::kAirRight) << "a short drop";
    Ticks(1);
    EXPECT_EQ(f.brisko.Top, 1300.0f);
    EXPECT_EQ(f.pose, brisko::kFacingRight);
    EXPECT_EQ(f.ground(), 1);
}

// While dead, no direction steps and no kick are applied, but a count left from a jump still rises
// 100, from 4000 to 3900. With the count cleared he falls 18 ticks of 100 to the floor, and only
// the dead costume shows, 340 lower.
TEST_F(Movement, ADeadBriskoFallsAndStaysDead) {
    f.brisko.Top = 4000;
    f.pose = brisko::kDead;
    f.movedir = brisko::kRight;
    f.jumpcount = 20;
    Ticks(1);
    EXPECT_EQ(f.brisko.Left, 2000.0f) << "no player steps while dead";
    EXPECT_EQ(f.brisko.Top, 3900.0f) << "no kick; a pending rise still runs";
    f.jumpcount = 0;
    Ticks(18);
    EXPECT_EQ(f.brisko.Top, 5700.0f);
    EXPECT_EQ(f.pose, brisko::kDead);
    EXPECT_EQ(Shown(f), "000001");
    EXPECT_EQ(f.briskodead.Top, 6040.0f);
}

TEST_F(Movement, RunsOnTheMovementTimer) {
    f.clicker_KeyPress('6');
    // After TimeOn the tick runs off the form's own clock every 50 ms: 49 ms gives no step and the
    // 50th gives one.
    f.TimeOn();
    f.clock.advanceBy(49);
    EXPECT_EQ(f.brisko.Left, 2000.0f);
    f.clock.advanceBy(1);
    EXPECT_EQ(f.brisko.Left, 2050.0f);
}

}  // namespace
