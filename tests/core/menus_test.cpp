// The menu bar: Jump to Level with its refusal, the help boxes, Exit and Die.
#include <gtest/gtest.h>

#include <string>

#include "forms/headless_host.h"
#include "game/frmBrisko.h"
#include "game/state_dump.h"

namespace {

using brisko::frmBrisko;

// The exact wording the refusal box must carry, compared as a whole string, so any change to the
// message text fails the refusal test.
const char* const kRefusal = "The Level Jump feature can only be used when on LEVEL 1";

// Each test gets a fresh headless host and form, and SetUp runs Form_Load so play starts on the
// title card. The host records each message box as a caption and text pair, and counts quit
// requests, which the tests read in place of a real window.
struct Menus : ::testing::Test {
    forms::HeadlessHost host;
    frmBrisko f{host};
    void SetUp() override { f.Form_Load(); }
    // Past the title card and the introduction into play on level 1.
    void PlayLevel1() {
        // The first NEXT leaves the title card for level 1's interlude and the second starts play.
        // An ASSERT inside a void helper returns only from the helper, so a failure here is
        // reported but the calling test carries on.
        f.cmdgo_Click();
        f.cmdgo_Click();
        ASSERT_TRUE(f.tmrmove.Enabled());
    }
};

// A jump while playing level 1 lays out level 7: Brisko's start, its nuts and the level text,
// while score and lives carry over. Play then waits at the level's interlude, with the movement
// timer off, the blue picture up and focus on NEXT, and no box is shown.
TEST_F(Menus, JumpFromLevel1LaysOutTheChosenLevelAndKeepsScoreAndLives) {
    PlayLevel1();
    f.txtScore.Text = "300";
    f.txtlives.Text = "3";
    f.mnuLevel_Click(7);
    // After a jump the level field holds a leading space; the title-card path below writes "1"
    // without one.
    EXPECT_EQ(f.txtLevel.Text.str(), " 7");
    EXPECT_EQ(f.brisko.Left, 2000.0f);
    EXPECT_EQ(f.brisko.Top, 3200.0f);
    EXPECT_EQ(f.txtnuts.Text.str(), "0") << "level 7's own nuts";
    EXPECT_TRUE(f.mnuLevel[7].Enabled());
    EXPECT_EQ(f.txtScore.Text.str(), "300");
    EXPECT_EQ(f.txtlives.Text.str(), "3");
    EXPECT_FALSE(f.tmrmove.Enabled());
    EXPECT_TRUE(f.picblue.Visible);
    EXPECT_EQ(f.lblbiglevel.Caption.str(), "LEVEL  7");
    EXPECT_EQ(f.scene.focus(), &f.cmdgo);
    EXPECT_TRUE(host.boxes.empty());

    f.cmdgo_Click();
    EXPECT_TRUE(f.tmrmove.Enabled()) << "NEXT goes on into level 7";
    EXPECT_EQ(f.txtLevel.Text.str(), " 7");
}

// Platform 4 and the nut count are disturbed first, so seeing them back at 0 and 69 proves the
// jump lays level 1 out again rather than doing nothing.
TEST_F(Menus, JumpTo1WhileOnLevel1LaysItOutAgain) {
    PlayLevel1();
    f.plat[4].Left = 1200;
    f.txtnuts.Text = "4";
    f.mnuLevel[1].choose();
    EXPECT_EQ(f.txtLevel.Text.str(), " 1");
    EXPECT_EQ(f.plat[4].Left, 0.0f);
    EXPECT_EQ(f.txtnuts.Text.str(), "69");
    EXPECT_EQ(f.lblbiglevel.Caption.str(), "LEVEL  1");
    EXPECT_FALSE(f.tmrmove.Enabled());
}

// Only the level field's text decides. Every refused case reads as a number of 2 or more,
// including one too long for any integer. Every accepted case is below 2 or not a number at all.
TEST_F(Menus, JumpIsRefusedFromLevel2OnAndTheRefusalChangesNothing) {
    struct Case {
        const char* level;
        bool refused;
    };
    for (const Case& c :
         {Case{"2", true}, Case{" 5", true}, Case{"12", true}, Case{" 13", true}, Case{"99999999999999999999", true},
          Case{"1.5", false}, Case{"0", false}, Case{"-3", false}, Case{"abc", false}, Case{"", false}}) {
        SCOPED_TRACE(std::string("'") + c.level + "'");
        // mnunew_Click at the end of each pass must bring the form back to where PlayLevel1's two
        // NEXT clicks reach play; the loop relies on that.
        PlayLevel1();
        f.txtLevel.Text = c.level;
        // Moving platform 4 makes an accepted jump, which re-lays the level, visible as a
        // difference, while a refused one must leave it at 1200.
        f.plat[4].Left = 1200;
        host.boxes.clear();
        const brisko::StatePicture before(f);
        f.mnuLevel_Click(4);
        if (c.refused) {
            ASSERT_EQ(host.boxes.size(), 1u);
            EXPECT_EQ(host.boxes[0].first, brisko::kAppName);
            EXPECT_EQ(host.boxes[0].second, kRefusal);
            // firstDifference returns an empty string when the two state pictures agree, so this
            // asserts the refusal touched nothing but the message box.
            EXPECT_EQ(before.firstDifference(brisko::StatePicture(f)), "");
        } else {
            EXPECT_TRUE(host.boxes.empty());
            EXPECT_EQ(f.txtLevel.Text.str(), " 4");
            EXPECT_EQ(f.txtnuts.Text.str(), "12");
            EXPECT_FALSE(f.tmrmove.Enabled());
        }
        f.mnunew_Click();
    }
}

// A jump from the title card draws level 5's interlude behind the card. The next NEXT ignores it
// and goes on to level 1's introduction, with Brisko at 7000.
TEST_F(Menus, JumpWhileTheTitleCardIsUpIsLostAtTheNextNext) {
    f.mnuLevel_Click(5);
    EXPECT_TRUE(f.pictitle.Visible) << "the interlude is drawn behind the title card";
    EXPECT_TRUE(f.picblue.Visible);
    EXPECT_EQ(f.lblbiglevel.Caption.str(), "LEVEL  5");
    EXPECT_EQ(f.txtnuts.Text.str(), "7");
    EXPECT_TRUE(f.mnuLevel[5].Enabled());

    f.cmdgo_Click();
    EXPECT_EQ(f.txtLevel.Text.str(), "1");
    EXPECT_EQ(f.txtnuts.Text.str(), "69");
    EXPECT_EQ(f.brisko.Left, 7000.0f);
    EXPECT_TRUE(f.intro.Visible);
    EXPECT_EQ(f.lblbiglevel.Caption.str(), "LEVEL  1");
}

TEST_F(Menus, HelpItemsShowTheirBoxAndChangeNothingElse) {
    struct Case {
        forms::MenuItem* item;
        const char* caption;
        const char* starts;
        const char* ends;
    };
    PlayLevel1();
    for (const Case& c : {
             Case{&f.mnuIntro, "Introduction", "INTRODUCTION: Welcome to the Adventures of Brisko the Squirrel.",
                  "on each level to advance. Good Luck!"},
             Case{&f.mnuKeys, "Keys", "KEYS: Use the NumPad arrows to move Brisko.",
                  "Use ESC or P to pause/unpause the game."},
             Case{&f.mnuEnemies, "Enemies", "ENEMIES: There are two main enemy types.",
                  "Also, the Evil Bunny King appears at the end."},
             Case{&f.mnuPuzzles, "Puzzles", "PUZZLES: There are many types of puzzles in the game.",
                  "attacking the levels differently. ALL LEVELS ARE POSSIBLE."},
             Case{&f.mnuCredits, "Credits", "CREDITS: ", "."},
         }) {
        SCOPED_TRACE(c.caption);
        host.boxes.clear();
        const brisko::StatePicture before(f);
        c.item->choose();
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].first, c.caption);
        const std::string& text = host.boxes[0].second;
        // rfind with a start position of 0 can only match at 0, so comparing its result to 0 is a
        // prefix test.
        EXPECT_EQ(text.rfind(c.starts, 0), 0u) << text;
        EXPECT_TRUE(text.ends_with(c.ends)) << text;
        // Each help box must leave the whole game state as it was before the item was chosen.
        EXPECT_EQ(before.firstDifference(brisko::StatePicture(f)), "") << "play goes on as it was";
    }
}

TEST_F(Menus, CreditsNameTheRolesAndTheYear) {
    f.mnuCredits_Click();
    ASSERT_EQ(host.boxes.size(), 1u);
    const std::string& text = host.boxes[0].second;
    for (const char* part : {"Coding and design", "Graphics", "Playtesting", "Thanks", "Made in 2026"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

// Exit counts exactly one quit, asks nothing and changes no game state.
TEST_F(Menus, ExitEndsTheProgramAtOnce) {
    PlayLevel1();
    const brisko::StatePicture before(f);
    f.mnuExit.choose();
    EXPECT_EQ(host.quits, 1);
    EXPECT_TRUE(host.boxes.empty()) << "nothing is asked";
    EXPECT_EQ(before.firstDifference(brisko::StatePicture(f)), "");
}

// The death chosen on the title card is undone by starting play, so lives are still 5 after three
// seconds of play.
TEST_F(Menus, DieWhileOnTheTitleCardCostsNoLife) {
    f.mnuDie.choose();
    f.cmdgo_Click();
    f.cmdgo_Click();
    EXPECT_EQ(f.pose, brisko::kFacingRight) << "the play start brings Brisko back to life";
    f.clock.advanceBy(3000);
    EXPECT_EQ(f.txtlives.Text.str(), "5");
}

}  // namespace
