// The platform and ladder tests: exact contacts, strict and closed edges.
#include <gtest/gtest.h>

#include "player_fixture.h"

namespace {

using brisko::testing::EmptyField;
using brisko::testing::Place;

// An axis-aligned rectangle in twips, given as left and top edge plus size, in the same order that
// Place takes them.
struct Box {
    float left, top, width, height;
};

using Terrain = EmptyField;

// Case 1, standing on the floor, counts as ground but not as inside. Moving him one twip either
// way from where the fixture starts him shows the contact is exact: one twip up loses ground, one
// twip down is already inside the floor.
TEST_F(Terrain, StandingOnTheFloorIsGroundButNotInside) {
    EXPECT_EQ(f.ground(), 1);
    EXPECT_EQ(f.platground(), 1);
    EXPECT_EQ(f.middle(), 0);
    EXPECT_EQ(f.up(), 0);
    f.brisko.Top = 5699;
    EXPECT_EQ(f.ground(), 0) << "one twip above the floor is not standing on it";
    EXPECT_EQ(f.platground(), 0);
    f.brisko.Top = 5701;
    EXPECT_EQ(f.ground(), 0);
    EXPECT_EQ(f.middle(), 1) << "one twip into the floor is inside it";
}

// Touching edges count as contact, but an edge must overlap strictly to count as ground or inside.
// A platform at left 2599 and width 1000 spans 2599..3599, overlapping his 2000..2600 by one twip,
// so it is ground. At left 2600 it only meets his right edge, so it is rightside and not ground.
TEST_F(Terrain, PlatformTestsAnswerForOnePlatformAroundBrisko) {
    // Brisko's box is Left 2000..2600, Top 5000..5700, clear of the floor.
    struct Case {
        const char* what;
        Box plat;
        float briskoTop;
        int ground, platground, up, middle, leftside, rightside;
    };
    // Each row gives the platform, his Top, then the expected ground, platground, up, middle,
    // leftside and rightside. His Left stays where the fixture puts it.
    const Case cases[] = {
        {"nothing near him", {-5000, -5000, 100, 100}, 5000, 0, 0, 0, 0, 0, 0},
        {"standing on it", {1500, 5700, 1000, 200}, 5000, 1, 1, 0, 0, 0, 0},
        {"standing on it by 1 twip of overlap", {2599, 5700, 1000, 200}, 5000, 1, 1, 0, 0, 0, 0},
        {"feet level, its left edge at his right edge", {2600, 5700, 500, 200}, 5000, 0, 0, 0, 0, 0, 1},
        {"feet level, its right edge at his left edge", {1500, 5700, 500, 200}, 5000, 0, 0, 0, 0, 1, 0},
        {"its bottom at his head, its right edge at his left edge", {1500, 4000, 500, 1000}, 5000, 0, 0, 0, 0, 1, 0},
        {"a wall beside him on the right", {2600, 4000, 300, 3000}, 5000, 0, 0, 0, 0, 0, 1},
        {"head against its underside", {1800, 4000, 1000, 1000}, 5000, 0, 0, 1, 0, 0, 0},
        {"head one twip below its underside", {1800, 4000, 1000, 1000}, 5001, 0, 0, 0, 0, 0, 0},
        {"one twip in from the left", {1501, 5000, 500, 700}, 5000, 0, 0, 0, 1, 0, 0},
        {"one twip in from the right", {2599, 5000, 500, 700}, 5000, 0, 0, 0, 1, 0, 0},
        {"one twip in from above", {1800, 4000, 1000, 1001}, 5000, 0, 0, 0, 1, 0, 0},
        {"one twip in from below", {1800, 5699, 1000, 100}, 5000, 0, 0, 0, 1, 0, 0},
        {"wholly around him", {1000, 4000, 3000, 3000}, 5000, 0, 0, 0, 1, 0, 0},
        {"a wall one twip away", {2601, 4000, 300, 3000}, 5000, 0, 0, 0, 0, 0, 0},
    };
    // Every case moves the same plat[7], so only one platform is ever near him. The trace names
    // the failing row, because the expectations are shared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Place(f.plat[7], c.plat.left, c.plat.top, c.plat.width, c.plat.height);
        f.brisko.Top = c.briskoTop;
        EXPECT_EQ(f.ground(), c.ground);
        EXPECT_EQ(f.platground(), c.platground);
        EXPECT_EQ(f.up(), c.up);
        EXPECT_EQ(f.middle(), c.middle);
        EXPECT_EQ(f.leftside(), c.leftside);
        EXPECT_EQ(f.rightside(), c.rightside);
    }
}

// The visible platform is far away and the nearby one is hidden. A match on any single platform
// must give 1, even the last one scanned and even a hidden one.
TEST_F(Terrain, EveryPlatformCountsWhetherShownOrNotAndOneMatchIsEnough) {
    f.brisko.Top = 5000;
    Place(f.plat[10], 1500, 5700, 1000, 200);  // the last one scanned
    f.plat[10].Visible = false;
    Place(f.plat[4], 3000, 1000, 500, 500);  // far away, scanned first
    EXPECT_EQ(f.ground(), 1);
    EXPECT_EQ(f.platground(), 1);
}

// A ladder top at his feet counts as ground but not as platground, and does not count as inside.
TEST_F(Terrain, GroundAlsoCountsTheTopOfALadder) {
    f.brisko.Top = 5000;
    Place(f.lad[1], 1800, 5700, 1000, 700);
    EXPECT_EQ(f.ground(), 1);
    EXPECT_EQ(f.platground(), 0);
    EXPECT_EQ(f.middle(), 0);
    // At Left 2600 the ladder spans 2600..3600 and only meets his right edge, so there is no
    // strict overlap and no ground.
    f.lad[1].Left = 2600;  // only touching his right edge
    EXPECT_EQ(f.ground(), 0);
}

// Ladder 100..1000 wide and Brisko 600 wide. At Left 350 his right edge is at 950, which leaves 50
// twips of room. That is the "exactly one step" row, and it still gives 1 in both of the last two
// columns, so the room check is closed.
TEST_F(Terrain, LadderTestsAnswerForOneLadder) {
    struct Case {
        const char* what;
        Box lad;
        float briskoLeft, briskoTop;
        int ladcheck, lladcheck, uladcheck, cladcheck, clladcheck, crladcheck;
    };
    // The columns are ladcheck, lladcheck, uladcheck, cladcheck, clladcheck and crladcheck. Top
    // 2300 puts his feet at 2300 + 700 = 3000, the ladder's top. Top 5700 puts them at 6400, its
    // bottom.
    const Case cases[] = {
        {"within its width, left edges together", {100, 3000, 900, 3400}, 100, 4000, 1, 1, 1, 1, 1, 0},
        {"within its width, right edges together", {100, 3000, 900, 3400}, 400, 4000, 1, 1, 1, 1, 0, 1},
        {"within its width with room both ways", {100, 3000, 900, 3400}, 250, 4000, 1, 1, 1, 1, 1, 1},
        {"exactly one step of room to the right", {100, 3000, 900, 3400}, 350, 4000, 1, 1, 1, 1, 1, 1},
        {"exactly one step of room to the left", {100, 3000, 900, 3400}, 150, 4000, 1, 1, 1, 1, 1, 1},
        {"half over its left edge", {1000, 3000, 900, 3400}, 700, 4000, 1, 1, 1, 0, 0, 0},
        {"feet exactly at its top", {100, 3000, 900, 3400}, 200, 2300, 1, 1, 0, 1, 1, 1},
        {"feet one twip above its top", {100, 3000, 900, 3400}, 200, 2299, 0, 0, 0, 0, 0, 0},
        {"feet exactly at its bottom, head inside", {100, 3000, 900, 3400}, 200, 5700, 1, 0, 0, 0, 0, 0},
        {"head exactly at its bottom", {100, 3000, 900, 2000}, 200, 5000, 0, 0, 0, 0, 0, 0},
        {"his right edge at its left edge", {3000, 3000, 900, 3400}, 2400, 4000, 0, 0, 0, 0, 0, 0},
        {"his left edge at its right edge", {3000, 3000, 900, 3400}, 3900, 4000, 0, 0, 0, 0, 0, 0},
        {"parked", {-6000, -6000, 915, 6375}, 2000, 4000, 0, 0, 0, 0, 0, 0},
    };
    // Left and Top are both set in every case, so no row depends on the row before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Place(f.lad[0], c.lad.left, c.lad.top, c.lad.width, c.lad.height);
        f.brisko.Left = c.briskoLeft;
        f.brisko.Top = c.briskoTop;
        EXPECT_EQ(f.ladcheck(), c.ladcheck);
        EXPECT_EQ(f.lladcheck(), c.lladcheck);
        EXPECT_EQ(f.uladcheck(), c.uladcheck);
        EXPECT_EQ(f.cladcheck(), c.cladcheck);
        EXPECT_EQ(f.clladcheck(), c.clladcheck);
        EXPECT_EQ(f.crladcheck(), c.crladcheck);
    }
}

// The platform around him must not satisfy any ladder test. It is then parked far away before a
// ladder takes its place, so that the second check sees only the ladder.
TEST_F(Terrain, LadderTestsIgnorePlatformsAndPlatformTestsIgnoreLadders) {
    f.brisko.Top = 4000;
    Place(f.plat[5], 1000, 3000, 3000, 3000);  // all around him
    EXPECT_EQ(f.ladcheck() + f.lladcheck() + f.uladcheck() + f.cladcheck() + f.clladcheck() + f.crladcheck(), 0);
    Place(f.plat[5], -5000, -5000, 100, 100);
    Place(f.lad[0], 1000, 3000, 3000, 3000);
    EXPECT_EQ(f.middle() + f.up() + f.platground() + f.leftside() + f.rightside(), 0);
}

// counter must hold its value across every terrain test, so a caller looping on counter is not
// thrown off by calling one.
TEST_F(Terrain, TestsLeaveTheSharedLoopFieldAlone) {
    f.counter = 3;
    f.ground();
    f.middle();
    f.ladcheck();
    f.crladcheck();
    EXPECT_EQ(f.counter, 3);
}

}  // namespace
