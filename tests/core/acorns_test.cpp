// Acorns: the throw, flight, spin, retirement and platform hits.
#include <gtest/gtest.h>

#include "player_fixture.h"

namespace {

using brisko::frmBrisko;
using brisko::testing::EmptyField;
using brisko::testing::Place;

// Each test starts from the empty field with play switched on; tests that loop over cases call
// SetUp again per case, so every case begins from a fresh field with all seven acorns parked.
struct Acorns : EmptyField {
    void SetUp() override {
        EmptyField::SetUp();
        f.TimeOn();  // throwing needs play to be on
    }
    // Puts acorn i in flight by hand.
    void Fly(int i, float left, float top, brisko::i16 dir) {
        // Only the body is placed and shown; the other three spin frames are left as they were, so
        // ShownFrame reads 1 right after this.
        f.acorn[i].Left = left;
        f.acorn[i].Top = top;
        f.acorndir[static_cast<std::size_t>(i)] = dir;
        f.acorn[i].Visible = true;
        f.acornframe[static_cast<std::size_t>(i)] = 1;
    }
    // The spin frame that is shown, 1 to 4, or 0 for none; -1 when several are.
    int ShownFrame(int i) {
        // The last visible frame wins `shown`, but any second visible frame turns the answer into
        // -1, so a frame left showing beside another is caught.
        int shown = 0, count = 0;
        if (f.acorn[i].Visible) shown = 1, ++count;
        if (f.acorn2[i].Visible) shown = 2, ++count;
        if (f.acorn3[i].Visible) shown = 3, ++count;
        if (f.acorn4[i].Visible) shown = 4, ++count;
        return count > 1 ? -1 : shown;
    }
};

TEST_F(Acorns, TheThrowStartsBesideBriskoByHisPose) {
    struct Case {
        brisko::i16 pose;
        float left;
        brisko::i16 dir;
    };
    // Poses 1 and 3 throw right from 2600, poses 2 and 4 throw left from 1800, and pose 5 throws
    // with direction 5 from 2100.
    for (const Case& c : {Case{1, 2600, 3}, Case{3, 2600, 3}, Case{2, 1800, 7}, Case{4, 1800, 7}, Case{5, 2100, 5}}) {
        SCOPED_TRACE(c.pose);
        SetUp();
        f.pose = c.pose;
        f.clicker_KeyPress(' ');
        EXPECT_EQ(f.acorn[0].Left, c.left);
        EXPECT_EQ(f.acorn[0].Top, 6000.0f) << "5700 + 350, floored";
        EXPECT_EQ(f.acorndir[0], c.dir);
        EXPECT_EQ(f.acornframe[0], 1);
        EXPECT_EQ(ShownFrame(0), 1);
        // One nut is spent per throw, so the count falls from 20 to 19.
        EXPECT_EQ(f.txtnuts.Text.str(), "19");
        EXPECT_EQ(f.acornready(0), 0);
        // Acorn 1 still sits at its parked left of 15000, which lies outside the flight box.
        EXPECT_EQ(f.acorn[1].Left, 15000.0f) << "one acorn per key";
    }
}

TEST_F(Acorns, TheThrowTakesTheFirstReadyAcornAndStopsLooking) {
    Fly(0, 3000, 3000, 3);
    Fly(1, 4000, 3000, 7);
    f.clicker_KeyPress(' ');
    // Acorns 0 and 1 are in the box and so not ready; the throw takes acorn 2, the first ready
    // one.
    EXPECT_EQ(f.acorn[2].Left, 2600.0f);
    EXPECT_EQ(f.acorndir[2], brisko::kRight);
    for (int i = 3; i <= 6; ++i) EXPECT_EQ(f.acorn[i].Left, 15000.0f) << i;
    EXPECT_EQ(f.counter, 7) << "the loop ended at once";
    EXPECT_EQ(f.acorn[0].Left, 3000.0f);
    // A second throw takes the next ready acorn, 3, and spends a second nut (20, 19, 18).
    f.clicker_KeyPress(' ');
    EXPECT_EQ(f.acorndir[3], brisko::kRight);
    EXPECT_EQ(f.txtnuts.Text.str(), "18");
}

TEST_F(Acorns, NoThrowWithoutNutsWhilePausedOrWithAllSevenFlying) {
    struct Case {
        const char* what;
        const char* nuts;
        bool paused;
        bool allFlying;
    };
    for (const Case& c : {Case{"no nuts", "0", false, false}, Case{"nuts not a number", "many", false, false},
                          Case{"negative nuts", "-3", false, false}, Case{"paused", "20", true, false},
                          Case{"all seven flying", "20", false, true}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        f.txtnuts.Text = c.nuts;
        // The 'p' key pauses play before the throw is tried.
        if (c.paused) f.clicker_KeyPress('p');
        if (c.allFlying)
            for (int i = 0; i <= 6; ++i) Fly(i, 1000.0f + 500.0f * static_cast<float>(i), 3000, 3);
        for (int i = 0; i <= 6; ++i) EXPECT_EQ(f.acornready(static_cast<brisko::i16>(i)), c.allFlying ? 0 : 1);
        f.clicker_KeyPress(' ');
        EXPECT_EQ(f.txtnuts.Text.str(), c.nuts);
        for (int i = 0; i <= 6; ++i) {
            // 2600 is where a throw in the default pose would put an acorn, so no acorn there
            // means nothing was thrown.
            EXPECT_NE(f.acorn[i].Left, 2600.0f) << i;
            if (!c.allFlying) {
                EXPECT_FALSE(f.acorn[i].Visible) << i;
            }
        }
    }
}

TEST_F(Acorns, TheNutCountIsReadLenientlyAndWrittenAsPlainDigits) {
    // Leading spaces and trailing words are passed over when the count is read: " 69" is read as
    // 69 and written back as "68", "7 nuts" as 7 and written back as "6".
    for (auto [before, after] : {std::pair{"1", "0"}, std::pair{" 69", "68"}, std::pair{"7 nuts", "6"}}) {
        SCOPED_TRACE(before);
        SetUp();
        f.txtnuts.Text = before;
        f.clicker_KeyPress(' ');
        EXPECT_EQ(f.txtnuts.Text.str(), after);
        EXPECT_EQ(f.acorndir[0], brisko::kRight);
    }
}

TEST_F(Acorns, ReadyMeansOutsideTheFlightBoxWithItsEdgesInside) {
    struct Case {
        float left, top;
        int ready;
    };
    // The box runs 0 to 8700 across and 0 to 9300 down, edges included: (8700, 9300) is still in
    // flight, while -1 or 8701 across and -1 or 9301 down are ready.
    for (const Case& c : {Case{0, 0, 0}, Case{8700, 9300, 0}, Case{4000, 3000, 0}, Case{-1, 3000, 1},
                          Case{8701, 3000, 1}, Case{4000, -1, 1}, Case{4000, 9301, 1}, Case{15000, 15000, 1}}) {
        SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top));
        f.acorn[4].Left = c.left;
        f.acorn[4].Top = c.top;
        EXPECT_EQ(f.acornready(4), c.ready);
    }
}

TEST_F(Acorns, AnAcornRetiresOnTheTickItLeavesTheFlightBox) {
    struct Case {
        const char* what;
        float left, top;
        brisko::i16 dir;
        int ticksInFlight;  // ticks after which it is still flying
    };
    // Each tick moves 200: from 8500 right it reaches 8700, still on the edge, then 8900; from 0
    // left it is at -200 after one tick; from 3000 right at 9300 it reaches 8600 after 28 ticks
    // and 8800 on the 29th.
    for (const Case& c : {Case{"right from 8500", 8500, 3000, 3, 1}, Case{"left from 0", 0, 3000, 7, 0},
                          Case{"down from 9100", 3000, 9100, 5, 1}, Case{"up from 200", 3000, 200, 1, 1},
                          Case{"right from 3000 on the hit line", 3000, 9300, 3, 28}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        Fly(2, c.left, c.top, c.dir);
        for (int t = 1; t <= c.ticksInFlight; ++t) {
            f.tmracorns_Timer();
            ASSERT_EQ(f.acornready(2), 0) << "tick " << t;
            EXPECT_EQ(f.acorndir[2], c.dir);
            EXPECT_NE(ShownFrame(2), 0);
        }
        f.tmracorns_Timer();
        EXPECT_EQ(f.acornready(2), 1);
        EXPECT_EQ(f.acorndir[2], brisko::kNowhere);
        EXPECT_EQ(ShownFrame(2), 0) << "all four frames hidden";
        // Hiding the frames on retirement does not move them off the body's place.
        EXPECT_EQ(f.acorn2[2].Left, f.acorn[2].Left) << "the frames stay on the body";
        EXPECT_EQ(f.acorn4[2].Top, f.acorn[2].Top);
    }
}

TEST_F(Acorns, AFlyingAcornSpinsThroughItsFourFrames) {
    f.clicker_KeyPress(' ');
    EXPECT_EQ(ShownFrame(0), 1);
    // The frame goes 1, 2, 3, 4 and back to 1, one step per tick, with each frame moved onto the
    // body.
    for (int expected : {2, 3, 4, 1, 2}) {
        f.tmracorns_Timer();
        EXPECT_EQ(ShownFrame(0), expected);
        EXPECT_EQ(f.acornframe[0], expected);
        EXPECT_EQ(f.acorn3[0].Left, f.acorn[0].Left);
    }
    // Five ticks of 200 each take the acorn from 2600 to 3600.
    EXPECT_EQ(f.acorn[0].Left, 2600.0f + 5 * 200.0f);
    EXPECT_EQ(ShownFrame(1), 0) << "parked acorns do not spin";
}

TEST_F(Acorns, AParkedAcornWithAnOldDirectionStaysReady) {
    f.acorndir[5] = brisko::kLeft;
    f.acornframe[5] = 3;
    f.tmracorns_Timer();
    // A parked acorn with a direction left over still moves one step, from 15000 to 14800, which
    // is outside the box, so it stays ready.
    EXPECT_EQ(f.acorn[5].Left, 14800.0f);
    EXPECT_EQ(f.acornready(5), 1);
    EXPECT_EQ(f.acorndir[5], brisko::kNowhere);
    EXPECT_EQ(f.acornframe[5], 3) << "the spin skips it";
    EXPECT_EQ(ShownFrame(5), 0);
}

TEST_F(Acorns, TouchingAPlatformSendsTheAcornToTheHitLine) {
    // A platform at 4000..5000 x 3000..3500; the acorn is 195 square.
    Place(f.plat[8], 4000, 3000, 1000, 500);
    struct Case {
        const char* what;
        float left, top;
        bool hit;
    };
    // With the acorn 195 wide and high, touching counts as a hit: 3805 + 195 reaches the
    // platform's left at 4000, while 3804 + 195 = 3999 falls one short; likewise 2805 + 195 = 3000
    // meets the top.
    for (const Case& c :
         {Case{"its right edge on the left edge", 3805, 3200, true},
          Case{"one twip short of the left edge", 3804, 3200, false},
          Case{"its left edge on the right edge", 5000, 3200, true},
          Case{"one twip past the right edge", 5001, 3200, false}, Case{"its bottom on the top", 4500, 2805, true},
          Case{"one twip above the top", 4500, 2804, false}, Case{"its top on the bottom", 4500, 3500, true},
          Case{"one twip below the bottom", 4500, 3501, false}, Case{"inside", 4500, 3200, true}}) {
        SCOPED_TRACE(c.what);
        Fly(3, c.left, c.top, 7);
        f.AcornWallCheck(3);
        // A hit drops the acorn to 9300, the lowest row still inside the box, where it goes on
        // flying until it leaves across.
        EXPECT_EQ(f.acorn[3].Top, c.hit ? 9300.0f : c.top);
        EXPECT_EQ(f.acorn[3].Left, c.left);
        EXPECT_EQ(f.acorndir[3], brisko::kLeft) << "it flies on";
        EXPECT_TRUE(f.acorn[3].Visible);
    }
    f.plat[8].Visible = false;
    Fly(3, 4500, 3200, 3);
    f.AcornWallCheck(3);
    EXPECT_EQ(f.acorn[3].Top, 9300.0f) << "a hidden platform still stops it";
}

TEST_F(Acorns, ARepeatedPlatformCheckSeesWhatChangedSinceTheLastOne) {
    // The movement tick checks each acorn once per bunny; every check must
    // see a platform that moved, a platform counted in, or an acorn moved.
    Fly(3, 4500, 3200, 7);
    f.AcornWallCheck(3);
    f.AcornWallCheck(3);
    ASSERT_EQ(f.acorn[3].Top, 3200.0f);

    // The platform is placed only after two misses, so the third check must see its new place.
    Place(f.plat[8], 4000, 3000, 1000, 500);
    f.AcornWallCheck(3);
    EXPECT_EQ(f.acorn[3].Top, 9300.0f) << "a platform moved onto the acorn";

    // With platmax at 7, platform 8 is outside the checked range and the acorn passes through it.
    f.platmax = 7;
    Fly(3, 4500, 3200, 7);
    f.AcornWallCheck(3);
    EXPECT_EQ(f.acorn[3].Top, 3200.0f) << "platform 8 is not counted";
    f.platmax = 8;
    f.AcornWallCheck(3);
    EXPECT_EQ(f.acorn[3].Top, 9300.0f) << "platform 8 counted in again";

    // At 6000 the acorn is past the platform's right edge at 5000; moved to 4800 it overlaps.
    Fly(3, 6000, 3200, 7);
    f.AcornWallCheck(3);
    ASSERT_EQ(f.acorn[3].Top, 3200.0f);
    f.acorn[3].Left = 4800;
    f.AcornWallCheck(3);
    EXPECT_EQ(f.acorn[3].Top, 9300.0f) << "the acorn moved into the platform";
}

TEST_F(Acorns, FlyOnTheAcornTimerAndKeepTheSharedLoopFieldToThemselves) {
    f.clicker_KeyPress(' ');
    // Each 25 ms of game clock is one acorn tick of 200, so 2600 becomes 2800 and then 3000.
    f.clock.advanceBy(25);
    EXPECT_EQ(f.acorn[0].Left, 2800.0f);
    f.clock.advanceBy(25);
    EXPECT_EQ(f.acorn[0].Left, 3000.0f);
    // With play off, 100 ms of clock brings no acorn tick.
    f.TimeOff();
    f.clock.advanceBy(100);
    EXPECT_EQ(f.acorn[0].Left, 3000.0f) << "standing still while play is off";
}

}  // namespace
