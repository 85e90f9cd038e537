// Interaction resolution: who kills whom, who scores, which switch is thrown,
// the boss's weak spot and the six-pack.
#include <cmath>
#include <string>
#include <vector>

#include "game/state_dump.h"
#include "play_fixture.h"

namespace {

using brisko::testing::Play;
using forms::SceneObject;

struct Contacts : Play {
    // Parks every acorn where no test looks.
    void ParkAcorns() {
        for (int j = 0; j <= 6; ++j) Put(f.acorn[j], 15000, 15000);
    }
};

TEST_F(Contacts, NothingHappensWhereNothingMeets) {
    brisko::StatePicture before(f);
    f.EnemyCheck();
    // Only the shared loop index moves: it is left where the passes' loops end.
    before.forget("field counter");
    EXPECT_EQ(before.firstDifference(brisko::StatePicture(f)), "");
}

TEST_F(Contacts, AFlyingBunnyIsSquashedFromExactlyAboveAndKillsFromFurtherDown) {
    struct Case {
        float down;   // how far Brisko's feet are below the bunny's top
        float right;  // Brisko's Left relative to the bunny's
        bool deadBrisko;
        bool squashed;
        bool dies;
    };
    const Case cases[] = {
        {0, 0, false, true, false},     {0, 599, false, true, false},   {0, -599, false, true, false},
        {0, 600, false, false, false},  {0, -600, false, false, false}, {1, 0, false, false, false},
        {50, 0, false, false, false},   {51, 300, false, false, true},  {1299, -599, false, false, true},
        {1300, 0, false, false, false}, {51, 600, false, false, false}, {-1, 0, false, false, false},
        {0, 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("feet " + std::to_string(c.down) + " below, Left +" + std::to_string(c.right) +
                     (c.deadBrisko ? ", Brisko dead" : ""));
        f.hideall();
        f.txtScore.Text = "1000";
        f.pose = c.deadBrisko ? brisko::kDead : brisko::kAirRight;
        f.deathcount = 0;
        Put(f.bunnyz[2], 3000, 4000);
        Put(f.brisko, 3000 + c.right, 4000 - 700 + c.down);
        f.EnemyCheck();
        EXPECT_EQ(FlyingCostume(2), c.squashed ? "D" : "L");
        EXPECT_EQ(f.txtScore.Text.str(), c.squashed ? "1200" : "1000");
        EXPECT_EQ(f.deathcount, c.dies ? 50 : 0);
        EXPECT_EQ(f.pose, c.dies || c.deadBrisko ? brisko::kDead : brisko::kAirRight);
    }
}

TEST_F(Contacts, WhatKillsBriskoAndWhatDoesNot) {
    struct Case {
        const char* what;
        float left, top;  // where Brisko is put
        bool dies;
    };
    // A spiked bunny at (3000, 5800), a dead one at (6000, 5800), lava at
    // (1000, 2000) 1500 x 500, a ledge at (5000, 2000) 2000 x 400 with a
    // ladder through its left half.
    const Case cases[] = {
        {"feet on a spiked bunny's top", 3000, 5100, false},
        {"feet one twip into a spiked bunny", 3000, 5101, true},
        {"beside a spiked bunny", 3600, 5700, false},
        {"inside a dead spiked bunny", 6000, 5700, false},
        {"feet on the lava", 1200, 1300, false},
        {"feet one twip into the lava", 1200, 1301, true},
        {"against the lava's side", 2500, 1700, false},
        {"inside the ledge at the ladder", 5100, 1800, false},
        {"inside the ledge away from the ladder", 6300, 1800, true},
        {"standing on the ledge", 6300, 1300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.hideall();
        f.deathcount = 0;
        Put(f.bunnys[1], 3000, 5800);
        Put(f.bunnys[2], 6000, 5800);
        f.bunnysleft[2].Visible = false;
        f.bunnysdead[2].Visible = true;
        Put(f.mad[0], 1000, 2000, 1500, 500);
        Put(f.plat[4], 5000, 2000, 2000, 400);
        Put(f.lad[0], 5000, 1300, 900, 2000);
        Put(f.brisko, c.left, c.top);
        f.EnemyCheck();
        EXPECT_EQ(f.pose == brisko::kDead, c.dies);
        EXPECT_EQ(f.deathcount, c.dies ? 50 : 0);
    }
}

TEST_F(Contacts, ADeadFlyingBunnyIsHarmless) {
    Put(f.bunnyz[0], 4000, 5100);  // in Brisko's middle
    f.bunnyzleft[0].Visible = false;
    f.bunnyzdead[0].Visible = true;
    f.EnemyCheck();
    EXPECT_EQ(f.pose, brisko::kFacingRight);
}

TEST_F(Contacts, AnAcornHitsWithinItsOwnWidthOfABunnysLeftEdge) {
    // The bunny stands at Left 3000; the acorn flies level with its middle.
    struct Case {
        float offset;
        bool hit;
    };
    const Case cases[] = {{0, true},    {150, true},  {194, true},  {195, false},  {200, false},
                          {400, false}, {-150, true}, {-194, true}, {-195, false}, {-200, false}};
    for (const bool flying : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(flying ? "flying" : "spiked") + " bunny, acorn at +" + std::to_string(c.offset));
            f.hideall();
            ParkAcorns();
            f.txtScore.Text = "100";
            Put(flying ? f.bunnyz[1] : f.bunnys[1], 3000, 4000);
            Put(f.acorn[4], 3000 + c.offset, 4200);
            f.EnemyCheck();
            const bool dead = flying ? FlyingCostume(1) == "D" : SpikedCostume(1) == 'D';
            EXPECT_EQ(dead, c.hit);
            EXPECT_EQ(f.txtScore.Text.str(), c.hit ? "169" : "100");
            EXPECT_EQ(f.acorn[4].Top, c.hit ? 9300.0f : 4200.0f);
        }
    }
}

TEST_F(Contacts, NoAcornHitsABunnyThroughAWall) {
    f.txtScore.Text = "0";
    Put(f.plat[4], 2600, 3000, 400, 3400);  // a wall whose right side is at 3000
    Put(f.bunnyz[0], 3000, 3000);
    Put(f.bunnys[1], 3000, 5800);
    Put(f.acorn[0], 2850, 3200);  // inside the wall, within reach of the bunnies' left edge
    Put(f.acorn[1], 2850, 6000);
    f.EnemyCheck();
    EXPECT_EQ(FlyingCostume(0), "L");
    EXPECT_EQ(SpikedCostume(1), 'L');
    EXPECT_EQ(f.acorn[0].Top, 9300.0f);
    EXPECT_EQ(f.acorn[1].Top, 9300.0f);
    EXPECT_EQ(f.txtScore.Text.str(), "0");
}

TEST_F(Contacts, OneAcornKillsOneBunnyTheFirstInTurn) {
    f.txtScore.Text = "0";
    // A flying and a spiked bunny at the same place: the flying one is tried first.
    Put(f.bunnyz[3], 3000, 4000);
    Put(f.bunnys[0], 3000, 4000);
    Put(f.acorn[0], 3100, 4200);
    // Two flying bunnies overlapping: the lower index goes.
    Put(f.bunnyz[1], 6000, 1000);
    Put(f.bunnyz[0], 6100, 1000);
    Put(f.acorn[1], 6150, 1200);
    // Two spiked ones.
    Put(f.bunnys[4], 1000, 2000);
    Put(f.bunnys[2], 1100, 2000);
    Put(f.acorn[2], 1150, 2200);
    f.EnemyCheck();
    EXPECT_EQ(FlyingCostume(3), "D");
    EXPECT_EQ(SpikedCostume(0), 'L');
    EXPECT_EQ(FlyingCostume(0), "D");
    EXPECT_EQ(FlyingCostume(1), "L");
    EXPECT_EQ(SpikedCostume(2), 'D');
    EXPECT_EQ(SpikedCostume(4), 'L');
    EXPECT_EQ(f.txtScore.Text.str(), "207");
}

TEST_F(Contacts, LavaKillsBunniesForNothingAndBeforeAnAcornCanScore) {
    f.txtScore.Text = "0";
    Put(f.mad[1], 2000, 5000, 3000, 700);
    Put(f.bunnyz[0], 2500, 4450);  // 50 twips into the lava
    Put(f.acorn[0], 2550, 4600);
    Put(f.bunnys[1], 4400, 5600);
    Put(f.bunnys[2], 1400, 4400);  // touching the lava's left edge and top corner only
    Put(f.bunnyz[4], 4000, 4400);  // standing on the lava
    f.EnemyCheck();
    EXPECT_EQ(FlyingCostume(0), "D");
    EXPECT_EQ(SpikedCostume(1), 'D');
    EXPECT_EQ(SpikedCostume(2), 'L');
    EXPECT_EQ(FlyingCostume(4), "L");
    EXPECT_EQ(f.txtScore.Text.str(), "0");
    EXPECT_EQ(f.acorn[0].Top, 4600.0f) << "the acorn found the bunny already dead";
}

TEST_F(Contacts, APlatformCrushesABunnyInsideItDeadOrAlive) {
    f.txtScore.Text = "0";
    Put(f.plat[7], 2000, 3000, 4000, 400);
    Put(f.bunnys[1], 2500, 2400);  // standing on it
    Put(f.bunnys[2], 3500, 2401);  // one twip in
    Put(f.bunnyz[1], 4500, 2401);
    Put(f.bunnyz[2], 5399, 3000);  // one twip into its side
    Put(f.bunnys[3], 6000, 3000);  // against its right side
    Put(f.bunnyz[3], 3000, 3400);  // right under it
    f.bunnyzleft[2].Visible = false;
    f.bunnyzdead[2].Visible = true;  // already dead: killed again, no harm
    f.EnemyCheck();
    EXPECT_EQ(SpikedCostume(1), 'L');
    EXPECT_EQ(SpikedCostume(2), 'D');
    EXPECT_EQ(FlyingCostume(1), "D");
    EXPECT_EQ(FlyingCostume(2), "D");
    EXPECT_EQ(SpikedCostume(3), 'L');
    EXPECT_EQ(FlyingCostume(3), "L");
    EXPECT_EQ(f.txtScore.Text.str(), "0");
}

TEST_F(Contacts, AnAcornThrowsAGreenSwitchOnEveryTickButNeverTheSign) {
    f.txtLevel.Text = "12";
    f.hideall();
    Put(f.brisko, 4000, 5700);
    Put(f.switch_[1], 1500, 600);
    Put(f.switch_[0], 5000, 600);
    Put(f.acorn[5], 1600, 700);
    Put(f.acorn[6], 5100, 700);
    for (const char* nuts : {"3", "0"}) {
        f.txtnuts.Text = nuts;
        f.EnemyCheck();
        EXPECT_EQ(f.txtnuts.Text.str(), "5");
        EXPECT_EQ(f.acorn[5].Top, 700.0f) << "the acorn flies on";
    }
    EXPECT_EQ(f.txtLevel.Text.str(), "12");
    EXPECT_EQ(f.txtScore.Text.str(), "0");
    EXPECT_FALSE(f.picblue.Visible);
}

TEST_F(Contacts, TheSignFinishesTheLevelEvenForADeadBrisko) {
    f.txtLevel.Text = "5";
    f.hideall();
    f.pose = brisko::kDead;
    Put(f.brisko, 4000, 5700);
    Put(f.switch_[0], 4300, 5400);
    f.txtScore.Text = "700";
    f.EnemyCheck();
    EXPECT_EQ(f.txtLevel.Text.str(), " 6");
    EXPECT_EQ(f.txtScore.Text.str(), " 5700");
    EXPECT_TRUE(f.picblue.Visible);
}

struct Boss : Contacts {
    void SetUp() override {
        Contacts::SetUp();
        Prepare();
    }
    void Prepare() {
        f.txtLevel.Text = "12";
        f.hideall();
        Put(f.brisko, 1500, 2500);  // on the middle ledge, clear of where the six-pack appears
        MakeBoss();
        Put(f.bunnys[0], 5800, 2300);
        Put(f.switch_[1], 1500, 600);
        for (int k = 0; k <= 2; ++k)
            Put(f.bunnyz[k], 3000.0f + 100.0f * static_cast<float>(k), 1000.0f + 1000.0f * static_cast<float>(k));
        f.TimeOn();
    }
};

TEST_F(Boss, OnlyTheWeakSpotKillsIt) {
    struct Case {
        float dx, dy;
        bool kills;
    };
    const Case cases[] = {{1200, 2200, true},  {1101, 2101, true},  {1499, 2499, true},
                          {1100, 2200, false}, {1500, 2200, false}, {1200, 2100, false},
                          {1200, 2500, false}, {200, 200, false},   {2000, 3000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("acorn at +" + std::to_string(c.dx) + ", +" + std::to_string(c.dy));
        Prepare();
        f.txtScore.Text = "500";
        Put(f.acorn[2], 5800 + c.dx, 2300 + c.dy);
        f.EnemyCheck();
        EXPECT_EQ(f.blood.Visible, c.kills);
        EXPECT_EQ(f.txtScore.Text.str(), c.kills ? "7400" : "500");
        EXPECT_EQ(f.acorn[2].Top, c.kills ? 9300.0f : 2300 + c.dy);
        EXPECT_EQ(SpikedCostume(0), 'L') << "the boss is never marked dead";
    }
}

TEST_F(Boss, TheKillFreezesItAndRevealsTheSixPack) {
    f.txtScore.Text = "0";
    Put(f.acorn[2], 7000, 4500);
    f.EnemyCheck();
    EXPECT_EQ(f.txtScore.Text.str(), "6900");
    EXPECT_EQ(f.acorn[2].Top, 9300.0f);
    EXPECT_FALSE(f.tmrbunnys.Enabled());
    EXPECT_TRUE(f.tmrmove.Enabled());
    EXPECT_TRUE(f.tmrbunnyz.Enabled());
    EXPECT_TRUE(f.blood.Visible);
    EXPECT_EQ(f.blood.Top, 2300.0f + 1960);
    EXPECT_EQ(f.blood.Left, 5800.0f + 960);
    EXPECT_EQ(f.switch_[1].Left, -6000.0f);
    EXPECT_EQ(f.switch_[1].Top, 600.0f);
    EXPECT_TRUE(f.sixpack.Visible);
    EXPECT_EQ(f.sixpack.Top, 600.0f);
    EXPECT_EQ(f.sixpack.Left, 1700.0f);
    for (int k = 0; k <= 2; ++k) {
        EXPECT_EQ(f.bunnyz[k].Left, -5000.0f);
        EXPECT_EQ(f.bunnyz[k].Top, 1000.0f + 1000.0f * static_cast<float>(k));
        EXPECT_EQ(FlyingCostume(k), "L");
    }
    EXPECT_TRUE(f.bunnys[0].Visible);
    EXPECT_EQ(SpikedCostume(0), 'L');

    // Its hit box is still deadly to touch.
    Put(f.brisko, 6000, 3000);
    f.EnemyCheck();
    EXPECT_EQ(f.pose, brisko::kDead);
    Put(f.brisko, 1500, 2500);

    // The boss stands still while its timer is off.
    f.clock.advanceBy(500);
    EXPECT_EQ(f.bunnys[0].Top, 2300.0f);

    // A second acorn in the weak spot does nothing more.
    Put(f.acorn[3], 7000, 4500);
    f.EnemyCheck();
    EXPECT_EQ(f.txtScore.Text.str(), "6900");
    EXPECT_EQ(f.acorn[3].Top, 4500.0f);
}

TEST_F(Boss, TheSixPackStartsTheVictoryPictures) {
    Put(f.acorn[2], 7000, 4500);
    f.EnemyCheck();
    ASSERT_TRUE(f.sixpack.Visible);
    f.end2.Visible = true;
    Put(f.brisko, 2000, 1000);  // into the six-pack
    f.EnemyCheck();
    EXPECT_EQ(f.txtLevel.Text.str(), " 13");
    EXPECT_TRUE(f.picblue.Visible);
    EXPECT_EQ(f.lblbiglevel.Caption.str(), "LEVEL  13");
    EXPECT_FALSE(f.tmrmove.Enabled());
    EXPECT_TRUE(f.end1.Visible);
    EXPECT_FALSE(f.end2.Visible);
    EXPECT_FALSE(f.end3.Visible);
}

TEST_F(Boss, TheSixPackIsOutOfReachUntilTheKill) {
    Put(f.brisko, 1700, 600);  // where the six-pack will be
    f.EnemyCheck();
    EXPECT_EQ(f.txtLevel.Text.str(), "12");
    EXPECT_FALSE(f.end1.Visible);
}

}  // namespace

namespace {

using brisko::testing::Play;
using OnRealLevels = Play;

TEST_F(OnRealLevels, TheSignFinishesTheLevelBeforeTheBunniesAreLookedAt) {
    // Level 1: Brisko at the NEXT sign with his feet exactly on a flying
    // bunny. The sign lays out level 2 first, where that bunny is parked, so
    // it is not squashed and the score is the level bonus alone.
    f.txtLevel.Text = "0";
    f.txtLevel.Text = "1";
    f.txtScore.Text = "0";
    Put(f.brisko, 110, 1950);
    Put(f.bunnyz[0], 200, 2650);
    f.EnemyCheck();
    EXPECT_EQ(f.txtLevel.Text.str(), " 2");
    EXPECT_EQ(f.txtScore.Text.str(), " 1000");
    EXPECT_EQ(FlyingCostume(0), "L");
    EXPECT_EQ(f.bunnyz[0].Left, -7000.0f);
    EXPECT_EQ(f.brisko.Left, 300.0f) << "Brisko is at level 2's start";
    EXPECT_EQ(f.brisko.Top, 1900.0f);
    EXPECT_TRUE(f.picblue.Visible);
}

TEST_F(OnRealLevels, TheBossesBunnyDiesAtTheLeftWallAndIsLaunchedAgain) {
    f.txtLevel.Text = "12";
    f.TimeOff();
    const auto tick = [this](bool boss) {
        f.tmrbunnyz_Timer();
        if (boss) f.tmrbunnys_Timer();
        f.EnemyCheck();
    };
    // Launched in tick 7 at Left 5600, it flies 200 a tick; the boss is back
    // at the launch height 24 ticks later and launches it afresh from 800.
    for (int t = 1; t <= 30; ++t) tick(true);
    EXPECT_EQ(f.bunnyz[0].Left, 1000.0f);
    EXPECT_EQ(FlyingCostume(0), "FL");
    tick(true);
    EXPECT_EQ(f.bunnyz[0].Left, 5600.0f);
    EXPECT_EQ(f.bunnyz[0].Top, 2400.0f);

    // With the boss held still it reaches the wall and dies as it enters it.
    for (int t = 1; t <= 27; ++t) tick(false);
    EXPECT_EQ(f.bunnyz[0].Left, 200.0f);
    EXPECT_EQ(FlyingCostume(0), "FL");
    tick(false);
    EXPECT_EQ(f.bunnyz[0].Left, 0.0f);
    EXPECT_EQ(FlyingCostume(0), "D");
    EXPECT_EQ(f.txtScore.Text.str(), "0") << "no points for the wall";
    for (int t = 1; t <= 40; ++t) tick(false);
    EXPECT_EQ(f.bunnyz[0].Top, 5800.0f) << "fallen to the floor";

    // The boss's next pass through the launch height brings it back to life.
    for (int t = 1; t <= 24; ++t) tick(true);
    EXPECT_EQ(f.bunnyz[0].Left, 5600.0f);
    EXPECT_EQ(f.bunnyz[0].Top, 2400.0f);
    EXPECT_EQ(FlyingCostume(0), "L");
}

TEST_F(OnRealLevels, EveryBunnyOfEveryLevelStaysInOneStateOnItsGrid) {
    const auto onGrid = [](float v) { return std::fmod(v, 50.0f) == 0.0f; };
    for (int level = 1; level <= 12; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        f.txtLevel.Text = "0";
        f.txtLevel.Text = std::to_string(level);
        f.TimeOff();
        for (int t = 1; t <= 400; ++t) {
            f.tmrbunnyz_Timer();
            f.tmrbunnys_Timer();
            f.EnemyCheck();
            for (int i = 0; i <= 4; ++i) {
                ASSERT_NE(SpikedCostume(i), '?') << "spiked bunny " << i << ", tick " << t;
                ASSERT_TRUE(onGrid(f.bunnys[i].Left) && onGrid(f.bunnys[i].Top)) << "spiked bunny " << i;
            }
            for (int i = 0; i <= 5; ++i) {
                ASSERT_NE(FlyingCostume(i), "?") << "flying bunny " << i << ", tick " << t;
                ASSERT_TRUE(onGrid(f.bunnyz[i].Left) && onGrid(f.bunnyz[i].Top)) << "flying bunny " << i;
            }
        }
        ASSERT_EQ(f.txtLevel.Text.str(), std::to_string(level)) << "Brisko touched no sign at the start";
    }
}

}  // namespace
