// The window after start-up, the timer switches, the interlude, the level
// reset and the lattice routines.
#include <gtest/gtest.h>

#include "forms/headless_host.h"
#include "game/frmBrisko.h"

namespace {

using brisko::frmBrisko;

// Only Form_Load runs here, with no hideall, so every object keeps the place the start-up gives
// it.
struct Started : ::testing::Test {
    forms::HeadlessHost host;
    frmBrisko f{host};
    void SetUp() override { f.Form_Load(); }
};

TEST_F(Started, LeavesTheTitleCardUpWithEverythingInItsStartingPlace) {
    EXPECT_EQ(f.brisko.Width, 600.0f);
    EXPECT_EQ(f.brisko.Height, 700.0f);
    EXPECT_EQ(f.plat[1].Top, 6400.0f);
    EXPECT_EQ(f.plat[1].Width, 9200.0f);
    // Start-up rounds plat(0) to the lattice, and the rounding floors: -1995 becomes -2000, not
    // -1900.
    EXPECT_EQ(f.plat[0].Top, -2000.0f) << "-1995 floors towards minus infinity";
    EXPECT_EQ(f.plat[3].Width, 10000.0f);
    // Acorns 0 to 6 and their three other frames are parked at 15000, outside the 9000x8700
    // window. Each shows frame 1 and has no direction.
    for (int i = 0; i <= 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.acorn[i].Left, 15000.0f);
        EXPECT_EQ(f.acorn[i].Top, 15000.0f);
        for (auto* frame : {&f.acorn2[i], &f.acorn3[i], &f.acorn4[i]}) {
            EXPECT_EQ(frame->Left, 15000.0f);
            EXPECT_EQ(frame->Top, 15000.0f);
        }
        EXPECT_EQ(f.acornframe[i], 1);
        EXPECT_EQ(f.acorndir[i], brisko::kNowhere);
    }
    EXPECT_EQ(f.pose, brisko::kFacingRight);
    // Each max field is the highest index, one less than the family sizes checked in the
    // catalogue: 11 platforms give platmax 10.
    EXPECT_EQ(f.platmax, 10);
    EXPECT_EQ(f.ladmax, 1);
    EXPECT_EQ(f.madmax, 1);
    EXPECT_EQ(f.bunnyzmax, 5);
    EXPECT_EQ(f.bunnysmax, 4);
    EXPECT_EQ(f.switchmax, 3);
    // After loading, the move and acorn timers are off. The two bunny timers and tmrdelay already
    // run behind the title card.
    EXPECT_FALSE(f.tmrmove.Enabled());
    EXPECT_FALSE(f.tmracorns.Enabled());
    EXPECT_TRUE(f.tmrbunnyz.Enabled());
    EXPECT_TRUE(f.tmrbunnys.Enabled());
    EXPECT_TRUE(f.tmrdelay.Enabled());
    // At Top 10000 the clicker lies below the 8700-high window.
    EXPECT_EQ(f.clicker.Top, 10000.0f);
    EXPECT_TRUE(f.pictitle.Visible);
    EXPECT_EQ(f.pictitle.Width, 9000.0f);
    EXPECT_EQ(f.pictitle.Height, 9000.0f);
    EXPECT_EQ(f.txtLevel.Text.str(), "1");
    EXPECT_EQ(f.txtlives.Text.str(), "5");
    EXPECT_EQ(f.txtScore.Text.str(), "0");
    EXPECT_EQ(f.scene.focus(), &f.cmdgo);
    EXPECT_EQ(host.width, 9000.0f);
    EXPECT_EQ(host.height, 8700.0f);
    EXPECT_EQ(f.lblPause.Left, 1900.0f);
    EXPECT_EQ(f.lblPause.Top, 2500.0f);
}

// Families are indexed from 0 to their max, while mnuLevel runs from 1 to 11. An index outside a
// family throws std::out_of_range, as with acorn(7) and mnuLevel(0).
TEST_F(Started, TheCatalogueHasEveryObjectWithItsDesignLook) {
    EXPECT_EQ(f.plat.size(), 11);
    EXPECT_EQ(f.lad.size(), 2);
    EXPECT_EQ(f.mad.size(), 2);
    EXPECT_EQ(f.bunnys.size(), 5);
    EXPECT_EQ(f.bunnyz.size(), 6);
    EXPECT_EQ(f.acorn4.size(), 7);
    EXPECT_EQ(f.switch_.size(), 4);
    EXPECT_EQ(f.mnuLevel.first(), 1);
    EXPECT_EQ(f.mnuLevel.last(), 11);
    EXPECT_EQ(f.cmdgo.Caption.str(), "NEXT...");
    EXPECT_EQ(f.lblPause.Caption.str(), "PAUSE");
    EXPECT_EQ(f.lblPause.foreColor, 0xFF0000u);
    EXPECT_EQ(f.lad[0].foreColor, 0x00C0C0u);
    EXPECT_EQ(f.mad[1].foreColor, 0xFF0000u);
    EXPECT_EQ(f.picblue.foreColor, 0x0000FFu);
    EXPECT_EQ(f.bunnys[0].picture, "bunnys0.gif");
    EXPECT_EQ(f.bunnys[3].picture, "bunnys.gif");
    EXPECT_EQ(f.switch_[0].picture, "switch0.gif");
    EXPECT_EQ(f.switch_[2].picture, "switchn.gif");
    EXPECT_EQ(f.mnuExit.shortcut(), "Ctrl+X");
    EXPECT_TRUE(f.mnuLevel[1].Enabled());
    for (int i = 2; i <= 11; ++i) EXPECT_FALSE(f.mnuLevel[i].Enabled()) << i;
    EXPECT_THROW(f.acorn[7], std::out_of_range);
    EXPECT_THROW(f.mnuLevel[0], std::out_of_range);
}

// Front-to-back pairs that the look of the game depends on.
TEST_F(Started, DrawingOrderKeepsActorsAndScreensInTheirLayers) {
    // A smaller z means nearer the front, so front(a, b) holds when a is drawn over b. Hence
    // backToFront starts with the boss, the rearmost object, and ends with cmdgo.
    auto front = [](const forms::SceneObject& a, const forms::SceneObject& b) { return a.z < b.z; };
    EXPECT_TRUE(front(f.cmdgo, f.pictitle));
    EXPECT_TRUE(front(f.pictitle, f.gameover)) << "the title card covers every story picture";
    EXPECT_TRUE(front(f.clicker, f.gameover)) << "text boxes and buttons are in front of every sprite";
    EXPECT_TRUE(front(f.txtnuts, f.picblue));
    EXPECT_TRUE(front(f.picempty, f.lblbiglevel));
    EXPECT_TRUE(front(f.lblbiglevel, f.picblue));
    EXPECT_TRUE(front(f.briskoright, f.bunnysleft[2]));
    EXPECT_TRUE(front(f.briskoleft, f.bunnyzleft[0]));
    EXPECT_TRUE(front(f.acorn[3], f.briskoright));
    EXPECT_TRUE(front(f.acorn[0], f.briskoright));
    EXPECT_TRUE(front(f.briskodead, f.acorn[0])) << "only the dead costume lies in front of acorn 0";
    EXPECT_TRUE(front(f.switch_[0], f.briskoright));
    EXPECT_TRUE(front(f.bunnyzfleft[1], f.bunnyzleft[1])) << "the wings are drawn over the walking costume";
    EXPECT_TRUE(front(f.plat[9], f.bunnys[0])) << "the boss is behind the platforms";
    EXPECT_EQ(f.scene.backToFront().front(), &f.bunnys[0]);
    EXPECT_EQ(f.scene.backToFront().back(), &f.cmdgo);
}

// A second TimeOn leaves tmrmove's due time where it was, even after 10 has passed, so turning on
// a running timer does not restart its interval. TimeOff twice is harmless, and neither call
// touches tmrdelay.
TEST_F(Started, TimeOnAndTimeOffSwitchTheFourGameTimersAndLeaveTheFifth) {
    f.TimeOn();
    for (auto* t : {&f.tmrmove, &f.tmracorns, &f.tmrbunnyz, &f.tmrbunnys}) EXPECT_TRUE(t->Enabled()) << t->name();
    const auto due = f.tmrmove.due();
    f.clock.advanceBy(10);
    f.TimeOn();
    EXPECT_EQ(f.tmrmove.due(), due) << "TimeOn while running changes nothing";
    f.TimeOff();
    f.TimeOff();
    for (auto* t : {&f.tmrmove, &f.tmracorns, &f.tmrbunnyz, &f.tmrbunnys}) EXPECT_FALSE(t->Enabled()) << t->name();
    EXPECT_TRUE(f.tmrdelay.Enabled());
}

// delay reads the level from txtLevel and captions it "LEVEL " followed by the signed form: " 2"
// gives "LEVEL  2". " 10" reads as 10 and "abc" as 0. Among these levels, only level 2 brings up
// the story page picempty.
TEST_F(Started, DelayPutsUpTheInterludeForTheLevelInTheReadOut) {
    struct Case {
        const char* level;
        bool storyPage;
        const char* caption;
    };
    for (const Case& c : {Case{"2", true, "LEVEL  2"}, Case{"3", false, "LEVEL  3"}, Case{" 10", false, "LEVEL  10"},
                          Case{"abc", false, "LEVEL  0"}}) {
        SCOPED_TRACE(c.level);
        f.TimeOn();
        f.brisko.Left = 1234;
        f.pose = brisko::kAirRight;
        f.gameover.Visible = true;
        f.lblPause.Visible = true;
        // Without onChange, assigning the level text lays out no level.
        f.txtLevel.Text.onChange = nullptr;  // the layout is not under test here
        f.txtLevel.Text = c.level;
        f.delay();
        EXPECT_FALSE(f.tmrmove.Enabled());
        EXPECT_FALSE(f.tmrbunnys.Enabled());
        EXPECT_TRUE(f.tmrdelay.Enabled());
        EXPECT_FALSE(f.gameover.Visible);
        EXPECT_FALSE(f.lblPause.Visible);
        EXPECT_EQ(bool(f.picempty.Visible), c.storyPage);
        EXPECT_FALSE(f.intro.Visible);
        EXPECT_TRUE(f.picblue.Visible);
        EXPECT_EQ(f.picblue.Width, 10000.0f);
        EXPECT_TRUE(f.lblbiglevel.Visible);
        EXPECT_EQ(f.lblbiglevel.Caption.str(), c.caption);
        EXPECT_EQ(f.lblbiglevel.Left, 300.0f);
        for (auto* o :
             {&f.txtnuts, &f.txtlives, &f.txtLevel, &f.txtScore, &f.lblnuts, &f.lbllives, &f.lblLevel, &f.lblScore})
            EXPECT_FALSE(o->Visible) << o->name();
        EXPECT_TRUE(f.cmdgo.Visible);
        EXPECT_EQ(f.scene.focus(), &f.cmdgo);
        EXPECT_EQ(f.brisko.Left, 1234.0f) << "delay never touches Brisko";
        EXPECT_EQ(f.pose, brisko::kAirRight);
    }
}

// Every field below is disturbed first, so each check shows what hideall resets and what it keeps.
TEST_F(Started, HideallParksEveryLevelObjectAndLeavesTheFrame) {
    f.plat[5].Left = 100;
    f.plat[5].Visible = false;
    f.bunnys[0].Visible = true;
    f.bunnys[0].Width = 2600;
    f.bunnysdead[2].Visible = true;
    f.bunnyzfright[4].Visible = true;
    f.switch_[1].Visible = false;
    f.jumpcount = 12;
    f.pose = brisko::kClimbing;
    f.movedir = brisko::kRight;
    f.brisko.Left = 4000;
    f.acorn[2].Left = 3000;
    f.hideall();

    // Platforms 0 to 3 are the frame (walls, floor and ceiling), so hideall leaves them in place.
    for (int i = 0; i <= 3; ++i) EXPECT_GT(f.plat[i].Width, 0.0f);
    EXPECT_EQ(f.plat[1].Top, 6400.0f);
    // Each family has its own parking spot: platforms at -5000, ladders at -6000, flying bunnies
    // at -7000, spiked bunnies at -8000, and both mad and switches at -9000.
    for (int i = 4; i <= 10; ++i) {
        EXPECT_EQ(f.plat[i].Left, -5000.0f);
        EXPECT_TRUE(f.plat[i].Visible) << "parked platforms are shown, merely out of sight";
    }
    EXPECT_EQ(f.lad[1].Top, -6000.0f);
    EXPECT_EQ(f.bunnyz[5].Left, -7000.0f);
    EXPECT_EQ(f.bunnys[4].Top, -8000.0f);
    EXPECT_EQ(f.mad[0].Left, -9000.0f);
    EXPECT_EQ(f.switch_[3].Top, -9000.0f);
    EXPECT_TRUE(f.switch_[1].Visible);
    EXPECT_FALSE(f.bunnys[0].Visible);
    // The boss is shrunk back to an ordinary 600x600 bunny and hidden.
    EXPECT_EQ(f.bunnys[0].Width, 600.0f);
    EXPECT_EQ(f.bunnys[0].Height, 600.0f);
    for (int i = 0; i <= 4; ++i) {
        EXPECT_TRUE(f.bunnysleft[i].Visible);
        EXPECT_FALSE(f.bunnysright[i].Visible);
        EXPECT_FALSE(f.bunnysdead[i].Visible);
    }
    for (int i = 0; i <= 5; ++i) {
        EXPECT_TRUE(f.bunnyzleft[i].Visible);
        EXPECT_FALSE(f.bunnyzright[i].Visible || f.bunnyzfleft[i].Visible || f.bunnyzfright[i].Visible ||
                     f.bunnyzdead[i].Visible);
    }
    EXPECT_EQ(f.sixpack.Left, -5000.0f);
    EXPECT_EQ(f.jumpcount, 0);
    EXPECT_EQ(f.pose, brisko::kFacingRight);
    EXPECT_EQ(f.movedir, brisko::kRight) << "hideall leaves the pending step alone";
    EXPECT_EQ(f.brisko.Left, 4000.0f);
    EXPECT_EQ(f.acorn[2].Left, 3000.0f);
}

// Directions 1, 3, 5 and 7 step up, right, down and left by dist. Every other value, such as 0, 2
// or 4, moves nothing.
TEST_F(Started, MovebriskoStepsOnlyForTheFourDirections) {
    struct Case {
        brisko::i16 dir, dist;
        float left, top;
    };
    for (const Case& c :
         {Case{1, 100, 2000, 5600}, Case{3, 50, 2050, 5700}, Case{5, 100, 2000, 5800}, Case{7, 50, 1950, 5700},
          Case{0, 100, 2000, 5700}, Case{2, 50, 2000, 5700}, Case{4, 50, 2000, 5700}}) {
        SCOPED_TRACE(c.dir);
        f.brisko.Left = 2000;
        f.brisko.Top = 5700;
        f.movebrisko(c.dir, c.dist);
        EXPECT_EQ(f.brisko.Left, c.left);
        EXPECT_EQ(f.brisko.Top, c.top);
    }
    f.brisko.Top = 100;
    f.movebrisko(1, 100);
    EXPECT_EQ(f.brisko.Top, 0.0f) << "nothing stops a step at the window's edge";
}

// Roundoff floors the boxes of plat, lad, mad and bunnyz to multiples of 100 toward minus
// infinity: 675 becomes 600, -1 becomes -100, and 800 stays. Switches are left as they are, and a
// second pass changes nothing.
TEST_F(Started, RoundoffFloorsToWholeHundredsAndIsIdempotent) {
    f.plat[7].Left = -1995;
    f.plat[7].Top = 675;
    f.lad[0].Width = 915;
    f.mad[1].Height = 800;
    f.bunnyz[2].Left = -1;
    f.switch_[1].Left = 8220;  // switches are not on the lattice
    f.Roundoff();
    EXPECT_EQ(f.plat[7].Left, -2000.0f);
    EXPECT_EQ(f.plat[7].Top, 600.0f);
    EXPECT_EQ(f.lad[0].Width, 900.0f);
    EXPECT_EQ(f.mad[1].Height, 800.0f);
    EXPECT_EQ(f.bunnyz[2].Left, -100.0f);
    EXPECT_EQ(f.switch_[1].Left, 8220.0f);
    f.Roundoff();
    EXPECT_EQ(f.plat[7].Left, -2000.0f);
    EXPECT_EQ(f.plat[7].Top, 600.0f);
    EXPECT_EQ(f.bunnyz[2].Left, -100.0f);
}

}  // namespace
