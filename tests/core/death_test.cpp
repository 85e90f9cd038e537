// Death and lives: the countdown, the lost life, the restart and game over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player_fixture.h"

namespace {

using brisko::testing::EmptyField;

// Play on level 3 as the loader lays it out.
struct Dying : EmptyField {
    std::vector<std::string> levelWrites;
    void SetUp() override {
        EmptyField::SetUp();
        f.txtLevel.Text = " 3";
        // Record every change of the level read-out, then let the loader run.
        levelWrites.clear();
        f.txtLevel.Text.onChange = [this] {
            levelWrites.push_back(f.txtLevel.Text.str());
            f.txtLevel_Change();
        };
        f.txtScore.Text = "2500";
        f.txtlives.Text = "5";
        f.cmdgo.Visible = false;
        f.TimeOn();
    }
    void ExpectInterlude() {
        EXPECT_FALSE(f.tmrmove.Enabled());
        EXPECT_FALSE(f.tmracorns.Enabled());
        EXPECT_TRUE(f.picblue.Visible);
        EXPECT_TRUE(f.lblbiglevel.Visible);
        EXPECT_TRUE(f.cmdgo.Visible);
        EXPECT_EQ(f.scene.focus(), &f.cmdgo);
    }
};

TEST_F(Dying, DeathStartsTheCountdownOnceOnly) {
    f.jumpcount = 12;
    f.Death();
    EXPECT_EQ(f.pose, brisko::kDead);
    EXPECT_EQ(f.deathcount, 50);
    EXPECT_EQ(f.jumpcount, 0);
    Ticks(1);
    f.Death();  // a second deadly contact in the next tick
    Ticks(1);
    EXPECT_EQ(f.deathcount, 48);
    Ticks(10);
    f.Death();
    EXPECT_EQ(f.deathcount, 38);
}

TEST_F(Dying, TheFortyNinthTickTakesALifeAndRestartsTheLevel) {
    f.Death();
    f.clock.advanceBy(48 * 50);
    EXPECT_EQ(f.txtlives.Text.str(), "5");
    EXPECT_EQ(f.deathcount, 2);
    EXPECT_TRUE(f.tmrmove.Enabled());
    EXPECT_TRUE(levelWrites.empty());

    f.clock.advanceBy(50);
    EXPECT_EQ(f.txtlives.Text.str(), "4");
    EXPECT_EQ(f.deathcount, 0);
    EXPECT_EQ(levelWrites, (std::vector<std::string>{"0", " 3"})) << "the level is laid out afresh";
    EXPECT_EQ(f.txtLevel.Text.str(), " 3");
    EXPECT_EQ(f.lblbiglevel.Caption.str(), "LEVEL  3");
    EXPECT_EQ(f.txtScore.Text.str(), "2500") << "the score is kept";
    EXPECT_FALSE(f.gameover.Visible);
    ExpectInterlude();

    f.clock.advanceBy(5000);
    EXPECT_EQ(f.txtlives.Text.str(), "4") << "nothing more while the interlude is up";
}

TEST_F(Dying, ALostLifeLaysTheLevelOutAgainAndKeepsTheScore) {
    // What play changed on level 3: a thrown switch, a moved platform, nuts
    // spent, Brisko somewhere else.
    f.switch_[1].Left = -9000;
    f.switch_[1].Top = -9000;
    f.switch_[1].Visible = false;
    f.plat[8].Left = -5000;
    f.txtnuts.Text = "0";
    f.brisko.Left = 5000;
    f.brisko.Top = 4100;
    f.movedir = brisko::kRight;
    f.Death();
    Ticks(49);
    EXPECT_EQ(f.txtlives.Text.str(), "4");
    EXPECT_EQ(f.switch_[1].Left, 1600.0f);
    EXPECT_EQ(f.switch_[1].Top, 860.0f);
    EXPECT_TRUE(f.switch_[1].Visible);
    EXPECT_EQ(f.plat[8].Left, 4100.0f);
    EXPECT_EQ(f.txtnuts.Text.str(), "1") << "the level's own nuts";
    EXPECT_EQ(f.brisko.Left, 1700.0f);
    EXPECT_EQ(f.brisko.Top, 2600.0f) << "laid out at 2500, the rest of the tick drops him 100";
    EXPECT_EQ(f.pose, brisko::kAirRight) << "alive again, in the air";
    EXPECT_EQ(f.deathcount, 0);
    EXPECT_EQ(f.txtScore.Text.str(), "2500");
    ExpectInterlude();
    EXPECT_FALSE(f.gameover.Visible);
}

TEST_F(Dying, TheLastLifeEndsTheGame) {
    struct Case {
        const char* lives;
        const char* after;
    };
    // A lives read-out that is not a number counts as no lives left.
    for (const Case& c : {Case{"1", "0"}, Case{" 1", "0"}, Case{"0", "-1"}, Case{"lots", "0"}, Case{"", "0"}}) {
        SCOPED_TRACE(c.lives);
        SetUp();
        f.txtlives.Text = c.lives;
        f.Death();
        Ticks(49);
        EXPECT_EQ(f.txtlives.Text.str(), c.after);
        EXPECT_TRUE(f.gameover.Visible);
        ExpectInterlude();
        EXPECT_EQ(f.pose, brisko::kDead);
        EXPECT_EQ(f.deathcount, 0);
        EXPECT_TRUE(levelWrites.empty()) << "no restart";
        EXPECT_EQ(f.txtScore.Text.str(), "2500");

        // Dead for good: keys do nothing and no further life goes.
        f.clicker_KeyPress('P');
        f.clicker_KeyPress('6');
        EXPECT_FALSE(f.lblPause.Visible);
        EXPECT_EQ(f.movedir, brisko::kNowhere);
        Ticks(100);
        EXPECT_EQ(f.txtlives.Text.str(), c.after);
    }
}

TEST_F(Dying, FiveLivesLastFiveDeaths) {
    for (int death = 1; death <= 5; ++death) {
        SCOPED_TRACE(death);
        f.Death();
        Ticks(49);
        EXPECT_EQ(f.txtlives.Text.str(), std::to_string(5 - death));
        EXPECT_EQ(bool(f.gameover.Visible), death == 5);
    }
}

TEST_F(Dying, AnotherPoseBeforeTheEndCancelsTheCountdown) {
    f.Death();                      // say, Die from the menu while the interlude is up
    f.pose = brisko::kFacingRight;  // and NEXT then starts play
    Ticks(1);
    EXPECT_EQ(f.deathcount, 0);
    Ticks(100);
    EXPECT_EQ(f.txtlives.Text.str(), "5");
    EXPECT_TRUE(f.tmrmove.Enabled());
}

}  // namespace
