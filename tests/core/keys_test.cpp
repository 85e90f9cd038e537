// The key handler: intent for the next tick, pause, letting go of a ladder,
// and nothing at all while Brisko is dead.
#include <gtest/gtest.h>

#include "player_fixture.h"

namespace {

using brisko::i16;
using brisko::testing::EmptyField;
using brisko::testing::Place;

// Starting the timers here gives the pause tests running timers to stop and restart, and lets
// clock-driven movement happen in the tests that advance the clock.
struct KeyHandler : EmptyField {
    void SetUp() override {
        EmptyField::SetUp();
        f.TimeOn();
    }
    // The ladder runs from Top 2000 to 4000, and Top 2500 with Brisko's height of 700 puts his
    // feet at 3200, well inside it; climbing 1 and the climbing pose make him hold on.
    void Hang() {  // in the middle of a ladder that stands clear of everything
        Place(f.lad[0], 1800, 2000, 1000, 2000);
        f.brisko.Top = 2500;
        f.climbing = 1;
        f.pose = brisko::kClimbing;
    }
};

TEST_F(KeyHandler, EveryKeyIsIgnoredWhileHeIsDead) {
    f.pose = brisko::kDead;
    f.movedir = brisko::kNowhere;
    f.jumpcount = 0;
    Hang();
    // Hang has just set the climbing pose, so death is set again here, after the ladder grip is in
    // place.
    f.pose = brisko::kDead;
    // The range covers negative codes and codes past the character range, and each must leave
    // intent, grip, jump, pause and acorns as they were.
    for (int k = -200; k <= 400; ++k) f.clicker_KeyPress(static_cast<i16>(k));
    EXPECT_EQ(f.movedir, brisko::kNowhere);
    EXPECT_EQ(f.climbing, 1);
    EXPECT_EQ(f.jumpcount, 0);
    EXPECT_EQ(f.pose, brisko::kDead);
    EXPECT_TRUE(f.tmrmove.Enabled()) << "not even a pause";
    EXPECT_FALSE(f.lblPause.Visible);
    EXPECT_EQ(f.txtnuts.Text.str(), "20");
    EXPECT_EQ(f.acornready(0), 1);
}

// These characters are outside the handled set, so intent, grip, jump, timers and the nut count
// must all keep their starting values.
TEST_F(KeyHandler, OtherCharactersDoNothing) {
    for (char k : {'7', '9', '1', '3', 'a', 'q', '\r', '\t', '+'}) f.clicker_KeyPress(static_cast<i16>(k));
    EXPECT_EQ(f.movedir, brisko::kNowhere);
    EXPECT_EQ(f.climbing, 0);
    EXPECT_EQ(f.jumpcount, 0);
    EXPECT_TRUE(f.tmrmove.Enabled());
    EXPECT_EQ(f.txtnuts.Text.str(), "20");
}

// Each key pauses on its first press and resumes on its second; after resuming, only tmrmove and
// tmrbunnys are checked as running again.
TEST_F(KeyHandler, EscAndPToggleThePause) {
    for (char k : {'\x1b', 'p', 'P'}) {
        SCOPED_TRACE(static_cast<int>(k));
        f.clicker_KeyPress(k);
        EXPECT_FALSE(f.tmrmove.Enabled());
        EXPECT_FALSE(f.tmracorns.Enabled());
        EXPECT_FALSE(f.tmrbunnyz.Enabled());
        EXPECT_FALSE(f.tmrbunnys.Enabled());
        EXPECT_TRUE(f.lblPause.Visible);
        f.clicker_KeyPress(k);
        EXPECT_TRUE(f.tmrmove.Enabled());
        EXPECT_TRUE(f.tmrbunnys.Enabled());
        EXPECT_FALSE(f.lblPause.Visible);
    }
    // Paused, the keys still leave their intent for the first tick after.
    f.clicker_KeyPress('P');
    // While paused, '6' still records the rightward intent, but the 200 on the clock move nothing
    // because tmrmove is off; after unpausing, 50 more on the clock moves him one step, from 2000
    // to 2050.
    f.clicker_KeyPress('6');
    f.clock.advanceBy(200);
    EXPECT_EQ(f.brisko.Left, 2000.0f);
    f.clicker_KeyPress('P');
    f.clock.advanceBy(50);
    EXPECT_EQ(f.brisko.Left, 2050.0f);
}

TEST_F(KeyHandler, SidewaysKeysGrabALadderOnlyWhenNotStandingOnAnything) {
    struct Case {
        const char* what;
        float top;
        char key;
        i16 movedir, climbing;
    };
    // The ladder runs from 2000 down to the floor.
    for (const Case& c : {Case{"at its foot, on the floor", 5700, '6', 3, 0}, Case{"on its top", 1300, '4', 7, 0},
                          Case{"in the middle", 3000, '6', 3, 1}, Case{"in the middle", 3000, '4', 7, 1}}) {
        SCOPED_TRACE(std::string(c.what) + " " + c.key);
        // SetUp runs again for each case so that no grip or intent from the case before carries
        // over; lad[1] then spans Top 2000 to 6400.
        SetUp();
        Place(f.lad[1], 1800, 2000, 1000, 4400);
        f.brisko.Top = c.top;
        f.clicker_KeyPress(c.key);
        EXPECT_EQ(f.movedir, c.movedir);
        EXPECT_EQ(f.climbing, c.climbing);
    }
}

TEST_F(KeyHandler, UpAndDownKeysAtALadderAlwaysGrabIt) {
    // Top 3300 plus his height of 700 puts his feet at 4000, the ladder's top edge.
    Place(f.lad[1], 1800, 4000, 1000, 2400);
    f.brisko.Top = 3300;  // standing on its top
    f.clicker_KeyPress('8');
    EXPECT_EQ(f.movedir, brisko::kUp);
    EXPECT_EQ(f.climbing, 1);
    for (char k : {'5', '2'}) {
        f.climbing = 0;
        f.movedir = brisko::kNowhere;
        f.clicker_KeyPress(k);
        EXPECT_EQ(f.movedir, brisko::kDown);
        EXPECT_EQ(f.climbing, 1);
    }
    // Away from the ladder, down still sets the direction but up does nothing.
    f.brisko.Left = 5000;
    f.brisko.Top = 5700;
    f.climbing = 0;
    f.movedir = brisko::kLeft;
    // Off the ladder, '8' leaves the earlier kLeft intent and grabs nothing, while '2' still
    // replaces the intent with kDown.
    f.clicker_KeyPress('8');
    EXPECT_EQ(f.movedir, brisko::kLeft);
    EXPECT_EQ(f.climbing, 0);
    f.clicker_KeyPress('2');
    EXPECT_EQ(f.movedir, brisko::kDown);
    EXPECT_EQ(f.climbing, 0);
}

// From the fixture's starting spot '0' starts a jump of 20; at Top 4000 nothing is under him, so
// the key leaves the count at 7.
TEST_F(KeyHandler, JumpOnlyFromSomethingToStandOn) {
    f.clicker_KeyPress('0');
    EXPECT_EQ(f.jumpcount, 20);
    f.jumpcount = 7;
    f.brisko.Top = 4000;  // in the air
    f.clicker_KeyPress('0');
    EXPECT_EQ(f.jumpcount, 7);
}

TEST_F(KeyHandler, JumpInTheMiddleOfALadderLetsGo) {
    // Letting go keeps the leftover count of 4, and one movement tick lifts him from 2500 to 2400.
    Hang();
    f.jumpcount = 4;
    f.clicker_KeyPress('0');
    EXPECT_EQ(f.climbing, 0);
    EXPECT_EQ(f.pose, brisko::kFacingRight);
    EXPECT_EQ(f.jumpcount, 4);
    f.tmrmove_Timer();
    EXPECT_EQ(f.brisko.Top, 2400.0f) << "the rise left over goes on, then he drops";

    // Standing at the foot of a ladder the same key is a jump.
    SetUp();
    // This ladder reaches Top 6400, so Brisko on the floor is at its foot; with climbing already 1
    // the key still gives a jump of 20 and keeps the grip.
    Place(f.lad[0], 1800, 2000, 1000, 4400);
    f.climbing = 1;
    f.clicker_KeyPress('0');
    EXPECT_EQ(f.jumpcount, 20);
    EXPECT_EQ(f.climbing, 1);
}

// With cmdgo hidden, clearing the focus sends it straight back to clicker; once cmdgo is visible
// it may keep the focus itself.
TEST_F(KeyHandler, TheFocusComesBackToTheKeysDuringPlay) {
    f.cmdgo.Visible = false;
    f.clicker.SetFocus();
    f.scene.setFocus(nullptr);
    EXPECT_EQ(f.scene.focus(), &f.clicker) << "the keys pull it straight back";
    f.cmdgo.Visible = true;
    f.cmdgo.SetFocus();
    EXPECT_EQ(f.scene.focus(), &f.cmdgo) << "while NEXT is up it may keep the focus";
}

}  // namespace
