// The NEXT button and New: title card, introduction, interludes, play, the
// ending and game over.
#include <gtest/gtest.h>

#include <string>

#include "forms/headless_host.h"
#include "game/frmBrisko.h"

namespace {

using brisko::frmBrisko;
using forms::SceneObject;

// Each test builds a fresh frmBrisko on a headless host and runs Form_Load first, so a single NEXT
// press already meets the title card, as the first test shows.
struct Flow : ::testing::Test {
    forms::HeadlessHost host;
    frmBrisko f{host};
    void SetUp() override { f.Form_Load(); }

    // NEXT is pressed by calling the button's click handler directly, so these tests do not depend
    // on where the focus is.
    void Next() { f.cmdgo.onClick(); }
    // GameTimersOn needs all four game timers running and GameTimersOff needs all four stopped, so
    // a half-stopped game fails both checks.
    bool GameTimersOn() const {
        return f.tmrmove.Enabled() && f.tmracorns.Enabled() && f.tmrbunnyz.Enabled() && f.tmrbunnys.Enabled();
    }
    bool GameTimersOff() const {
        return !f.tmrmove.Enabled() && !f.tmracorns.Enabled() && !f.tmrbunnyz.Enabled() && !f.tmrbunnys.Enabled();
    }
    // These are the eight score-panel boxes and labels. An interlude hides all of them and play
    // shows all of them.
    std::vector<SceneObject*> ReadOuts() {
        return {&f.txtnuts, &f.txtlives, &f.txtLevel, &f.txtScore, &f.lblnuts, &f.lbllives, &f.lblLevel, &f.lblScore};
    }
    // Past the title card and the introduction into play on level 1.
    void PlayLevel1() {
        // The first press leaves the title card for the introduction interlude, and the second
        // press starts play.
        Next();
        Next();
        ASSERT_TRUE(GameTimersOn());
    }
    void ExpectInterlude(const char* caption) {
        EXPECT_TRUE(GameTimersOff());
        EXPECT_TRUE(f.picblue.Visible);
        EXPECT_TRUE(f.lblbiglevel.Visible);
        // The big caption puts two spaces between "LEVEL" and the number, so level 1 reads "LEVEL
        // 1".
        EXPECT_EQ(f.lblbiglevel.Caption.str(), caption);
        EXPECT_TRUE(f.cmdgo.Visible);
        EXPECT_EQ(f.scene.focus(), &f.cmdgo);
        for (SceneObject* o : ReadOuts()) EXPECT_FALSE(o->Visible) << o->name();
    }
    void ExpectPlay() {
        EXPECT_TRUE(GameTimersOn());
        EXPECT_FALSE(f.picblue.Visible);
        EXPECT_FALSE(f.lblbiglevel.Visible);
        EXPECT_FALSE(f.cmdgo.Visible);
        EXPECT_EQ(f.scene.focus(), &f.clicker);
        for (SceneObject* o : ReadOuts()) EXPECT_TRUE(o->Visible) << o->name();
        EXPECT_FALSE(f.intro.Visible);
        EXPECT_FALSE(f.picempty.Visible);
        EXPECT_EQ(f.pose, brisko::kFacingRight);
    }
    // The title card up over a freshly laid level 1, as a new game leaves it.
    void ExpectTitleCardOverLevel1() {
        // The title card's 9000 by 9000 rectangle matches the host width that a new game sets. The
        // platform, Brisko's Left and the 69 nuts are what level 1 lays out.
        EXPECT_TRUE(f.pictitle.Visible);
        EXPECT_EQ(f.pictitle.rect(), (forms::Rect{0, 0, 9000, 9000}));
        EXPECT_TRUE(f.cmdgo.Visible);
        EXPECT_EQ(f.scene.focus(), &f.cmdgo);
        EXPECT_EQ(f.txtLevel.Text.str(), "1");
        EXPECT_EQ(f.txtlives.Text.str(), "5");
        EXPECT_EQ(f.txtScore.Text.str(), "0");
        EXPECT_EQ(f.plat[4].rect(), (forms::Rect{0, 4900, 8800, 1600}));
        EXPECT_EQ(f.brisko.Left, 7000.0f);
        EXPECT_EQ(f.txtnuts.Text.str(), "69");
    }
};

TEST_F(Flow, NextOnTheTitleCardLaysOutLevel1AfreshAndShowsTheIntroduction) {
    // Writing "1" into a box that already holds "1" is no change and would not run the loader. The
    // layout only happens because "100" is written first, which the moved platform and spent nuts
    // reveal.
    f.plat[4].Left = 1234;  // the read-out already holds "1"
    f.txtnuts.Text = "3";
    Next();
    EXPECT_FALSE(f.pictitle.Visible);
    EXPECT_TRUE(f.intro.Visible);
    EXPECT_EQ(f.txtLevel.Text.str(), "1");
    EXPECT_EQ(f.plat[4].Left, 0.0f) << "\"100\" first makes \"1\" a change";
    EXPECT_EQ(f.txtnuts.Text.str(), "69");
    ExpectInterlude("LEVEL  1");
    EXPECT_TRUE(f.tmrdelay.Enabled());

    Next();
    ExpectPlay();
    EXPECT_EQ(f.txtLevel.Text.str(), "1");
}

TEST_F(Flow, NextOnAnInterludeStartsPlayOnEveryLevelUpTo12) {
    PlayLevel1();
    // Writing "0" before each level makes the level write a real change, so the loader runs. Both
    // padded and unpadded texts must start play, and so must a dead pose with the intro still
    // showing.
    for (const char* level : {"2", " 7", "11", " 12"}) {
        SCOPED_TRACE(level);
        f.txtLevel.Text = "0";
        f.txtLevel.Text = level;
        f.delay();
        f.intro.Visible = true;
        f.pose = brisko::kDead;
        Next();
        ExpectPlay();
        EXPECT_EQ(f.txtLevel.Text.str(), level);
    }
}

TEST_F(Flow, TheEndingShowsThreePicturesAndThenTheTitleCard) {
    PlayLevel1();
    f.txtLevel.Text = "12";
    f.txtScore.Text = "98765";
    f.txtlives.Text = "2";
    // The six-pack touched on the boss level.
    f.txtLevel.Text = " 13";
    f.delay();
    f.end1.Visible = true;

    struct Step {
        const char* level;
        bool end1, end2, end3;
    };
    // Starting from level 13 with end1 up, each NEXT moves the level on by one and shows the next
    // ending picture. The caption stays "LEVEL  13" and the score is kept.
    for (const Step& s : {Step{" 14", false, true, false}, Step{" 15", false, false, true}}) {
        SCOPED_TRACE(s.level);
        Next();
        EXPECT_EQ(f.txtLevel.Text.str(), s.level);
        EXPECT_EQ(bool(f.end1.Visible), s.end1);
        EXPECT_EQ(bool(f.end2.Visible), s.end2);
        EXPECT_EQ(bool(f.end3.Visible), s.end3);
        ExpectInterlude("LEVEL  13");
        EXPECT_FALSE(f.pictitle.Visible);
        EXPECT_EQ(f.txtScore.Text.str(), "98765");
    }

    // Level 16 starts a new game: the title card over level 1, with the game timers still stopped.
    Next();  // level 16: a new game
    ExpectTitleCardOverLevel1();
    EXPECT_FALSE(f.end3.Visible);
    EXPECT_TRUE(GameTimersOff());

    Next();
    EXPECT_TRUE(f.intro.Visible);
    ExpectInterlude("LEVEL  1");
}

TEST_F(Flow, NextAfterGameOverStartsPlayThenANewGameWithTheTimersRunning) {
    PlayLevel1();
    f.txtLevel.Text = " 5";
    f.txtScore.Text = "7000";
    // The last life lost.
    f.txtlives.Text = "0";
    // Two delay calls with no lives left stand in for the game-over interlude that follows the
    // last life.
    f.delay();
    f.delay();
    f.gameover.Visible = true;
    f.pose = brisko::kDead;

    // With game over, NEXT first starts play (timers on, panel shown, pose reset) and then a new
    // game puts the title card on top without undoing any of that.
    Next();
    EXPECT_FALSE(f.gameover.Visible);
    ExpectTitleCardOverLevel1();
    // The play start ran first and the new game does not undo it.
    EXPECT_TRUE(GameTimersOn());
    EXPECT_FALSE(f.picblue.Visible);
    for (SceneObject* o : ReadOuts()) EXPECT_TRUE(o->Visible) << o->name();
    EXPECT_EQ(f.pose, brisko::kFacingRight);

    Next();  // the title card: the interlude stops the timers
    EXPECT_TRUE(f.intro.Visible);
    ExpectInterlude("LEVEL  1");
}

TEST_F(Flow, NewGameDuringPlayResetsTheGameBehindTheTitleCard) {
    PlayLevel1();
    f.txtLevel.Text = " 3";
    f.txtScore.Text = "4200";
    f.txtlives.Text = "2";
    f.acorn[2].Left = 3000;
    f.acorn[2].Top = 2000;
    f.acorn3[2].Left = 3000;
    f.acornframe[2] = 3;
    f.clicker.Top = 500;

    // A new game parks every acorn of all four families at 15000,15000 and resets each frame to 1.
    // It also moves the key button down to Top 10000, yet the game timers keep running.
    f.mnunew.choose();
    ExpectTitleCardOverLevel1();
    for (int i = 0; i <= 6; ++i) {
        SCOPED_TRACE(i);
        for (SceneObject* a : {&f.acorn[i], &f.acorn2[i], &f.acorn3[i], &f.acorn4[i]}) {
            EXPECT_EQ(a->Left, 15000.0f);
            EXPECT_EQ(a->Top, 15000.0f);
        }
        EXPECT_EQ(f.acornframe[i], 1);
    }
    EXPECT_EQ(f.clicker.Top, 10000.0f);
    EXPECT_EQ(host.width, 9000.0f);
    EXPECT_EQ(f.pose, brisko::kFacingRight);
    EXPECT_TRUE(GameTimersOn()) << "the timers stop only at the next NEXT";
}

TEST_F(Flow, NewGameOnLevel1KeepsItsNutsUntilTheTitleCardIsLeft) {
    PlayLevel1();
    f.txtnuts.Text = "3";
    f.plat[4].Left = 1200;
    f.mnunew_Click();
    // The nuts read-out gets "20" while the level box already holds "1", so no change event fires
    // and plat(4) keeps its moved place. Only the NEXT press on the title card lays out level 1.
    EXPECT_EQ(f.txtnuts.Text.str(), "20") << "the read-out still holds \"1\": no layout";
    EXPECT_EQ(f.plat[4].Left, 1200.0f);
    Next();
    EXPECT_EQ(f.txtnuts.Text.str(), "69");
    EXPECT_EQ(f.plat[4].Left, 0.0f);
}

TEST_F(Flow, NextCopesWithALevelTextThatIsNoNumber) {
    PlayLevel1();
    f.delay();
    // A level text that is not a number lays nothing out, and NEXT must still start play without
    // throwing.
    f.txtLevel.Text = "abc";  // lays out nothing
    EXPECT_NO_THROW(Next());
    ExpectPlay();
    EXPECT_EQ(f.txtLevel.Text.str(), "abc");

    f.delay();
    // Twenty digits is more than any 64-bit integer can hold, yet NEXT must not throw. The value
    // is taken as far above 12 and gives an ending step, with the title card still hidden.
    f.txtLevel.Text = "99999999999999999999";
    EXPECT_NO_THROW(Next());
    EXPECT_TRUE(GameTimersOff()) << "far above 12: an ending step, not play";
    EXPECT_FALSE(f.pictitle.Visible);
}

}  // namespace
