// The level loader and the twelve level layouts: what each level puts where,
// what it leaves parked, the Jump to Level unlock, and texts that are no level.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/headless_host.h"
#include "game/frmBrisko.h"
#include "game/readout.h"
#include "game/state_dump.h"

namespace {

using brisko::frmBrisko;
using forms::Rect;
using forms::SceneObject;

// Each test gets its own window on a HeadlessHost, loaded by Form_Load; Obj throws when a name is
// not in the scene, so a mistyped name fails the test instead of dereferencing null.
struct LevelLoader : ::testing::Test {
    forms::HeadlessHost host;
    frmBrisko f{host};
    void SetUp() override { f.Form_Load(); }

    SceneObject& Obj(const std::string& name) {
        SceneObject* o = f.scene.find(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    // Lays a level out afresh, the way a restart after a death does.
    void Lay(int level) {
        // "0" is written first so that the level's text is always a change, because an unchanged
        // text lays nothing out.
        f.txtLevel.Text = "0";
        f.txtLevel.Text = std::to_string(level);
    }
};

// Every object a level may place, by family, with the place the reset parks it.
struct Movable {
    const char* family;
    int from, to;
    float park;
};
const Movable kMovable[] = {{"plat", 4, 10, -5000},  {"lad", 0, 1, -6000},    {"mad", 0, 1, -9000},
                            {"bunnys", 0, 4, -8000}, {"bunnyz", 0, 5, -7000}, {"switch", 0, 3, -9000}};

// Builds scene names such as "plat(4)", matching the names that the scene lookup and the level
// tables use.
std::string Name(const char* family, int i) { return std::string(family) + "(" + std::to_string(i) + ")"; }

struct Placed {
    const char* name;
    Rect rect;
    // 0 expects the object hidden, 1 expects it shown.
    int visible = -1;  // -1: not checked
};
struct Parked {
    const char* family;
    int from, to;
};
// Expected result of laying one level out: the nut text, Brisko's start, a few telling rectangles
// and the index ranges left parked.
struct LevelCase {
    int level;
    const char* nuts;
    float briskoLeft, briskoTop;
    std::vector<Placed> telling;
    std::vector<Parked> parked;
};

// The table is built once on the first call and then shared by every test that reads it.
const std::vector<LevelCase>& Levels() {
    static const std::vector<LevelCase> cases = {
        {1,
         "69",
         7000,
         4200,
         {{"plat(4)", {0, 4900, 8800, 1600}, 1},
          {"plat(6)", {0, 2700, 3300, 2000}, 1},
          {"bunnys(0)", {4000, 3200, 600, 600}, 0},
          {"switch(0)", {110, 1950, 585, 750}, 1}},
         {{"plat", 7, 10}, {"lad", 0, 1}, {"mad", 0, 1}, {"bunnys", 1, 4}, {"bunnyz", 0, 5}, {"switch", 2, 3}}},
        {2,
         "69",
         300,
         1900,
         {{"plat(5)", {5000, 4900, 3800, 600}},
          {"bunnys(0)", {1500, 5800, 600, 600}, 0},
          {"switch(1)", {6400, 4150, 585, 750}}},
         {{"plat", 6, 10}, {"lad", 0, 1}, {"mad", 0, 1}, {"bunnys", 1, 4}, {"bunnyz", 0, 5}, {"switch", 2, 3}}},
        {3,
         "1",
         1700,
         2500,
         {{"lad(0)", {600, 1600, 900, 2800}},
          {"mad(0)", {3400, 4800, 4500, 700}},
          {"plat(8)", {4100, 700, 400, 1000}},
          {"switch(0)", {8220, 3640, 585, 750}}},
         {{"plat", 10, 10}, {"lad", 1, 1}, {"mad", 1, 1}, {"bunnys", 2, 4}, {"bunnyz", 0, 5}, {"switch", 2, 3}}},
        {4,
         "12",
         200,
         5700,
         {{"plat(10)", {0, 1700, 7700, 400}},
          {"mad(1)", {7700, 6000, 1200, 400}},
          {"bunnys(3)", {6700, 4200, 600, 600}},
          {"bunnyz(1)", {2500, 2100, 600, 600}},
          {"switch(2)", {800, 1000, 585, 750}}},
         {{"lad", 1, 1}, {"bunnys", 4, 4}, {"bunnyz", 2, 5}, {"switch", 3, 3}}},
        {5,
         "7",
         300,
         3600,
         {{"plat(6)", {3100, 0, 1000, 6800}},
          {"plat(10)", {8000, 3800, 600, 100}},
          {"lad(1)", {4100, 100, 800, 4800}},
          {"bunnyz(1)", {6100, 3600, 600, 600}},
          {"switch(3)", {8100, 3000, 585, 750}}},
         {{"mad", 1, 1}, {"bunnys", 3, 4}, {"bunnyz", 2, 5}}},
        {6,
         "0",
         8000,
         200,
         {{"plat(5)", {2000, 1200, 600, 500}},
          {"mad(0)", {2600, 1500, 6200, 200}},
          {"lad(1)", {7000, 4500, 800, 1900}},
          {"bunnys(4)", {6500, 5700, 600, 600}},
          {"switch(3)", {8160, 5600, 585, 750}}},
         {{"mad", 1, 1}, {"bunnyz", 1, 5}, {"switch", 0, 0}}},
        {7,
         "0",
         2000,
         3200,
         {{"plat(5)", {5500, 0, 200, 4500}},
          {"lad(1)", {7000, 2500, 800, 3900}},
          {"bunnys(4)", {8000, 5800, 600, 600}},
          {"bunnyz(4)", {8000, 200, 600, 600}},
          {"switch(0)", {200, 1600, 585, 750}}},
         {{"plat", 9, 10}, {"mad", 1, 1}, {"bunnyz", 5, 5}, {"switch", 3, 3}}},
        {8,
         "0",
         7700,
         200,
         {{"mad(0)", {100, 5800, 8700, 600}},
          {"plat(10)", {3700, 100, 2400, 800}},
          {"bunnyz(3)", {2500, 300, 600, 600}},
          {"switch(3)", {4500, 100, 585, 750}}},
         {{"lad", 0, 1}, {"mad", 1, 1}, {"bunnys", 1, 4}, {"bunnyz", 5, 5}, {"switch", 0, 0}}},
        {9,
         "1",
         3400,
         800,
         {{"plat(8)", {4300, 0, 4900, 2200}},
          {"mad(0)", {2300, 1800, 600, 300}},
          {"bunnyz(0)", {7300, 3100, 600, 600}},
          {"switch(2)", {100, 4900, 585, 750}}},
         {{"plat", 7, 7},
          {"plat", 9, 10},
          {"lad", 0, 1},
          {"mad", 1, 1},
          {"bunnys", 3, 4},
          {"bunnyz", 1, 5},
          {"switch", 3, 3}}},
        {10,
         "0",
         7500,
         1000,
         {{"lad(0)", {7500, 1800, 800, 4600}},
          {"plat(9)", {2000, 4600, 2300, 2000}},
          {"bunnys(3)", {6000, 5700, 600, 600}},
          {"switch(0)", {600, 5400, 585, 750}}},
         {{"plat", 10, 10}, {"lad", 1, 1}, {"mad", 0, 1}, {"bunnys", 4, 4}, {"bunnyz", 3, 5}}},
        {11,
         "1",
         300,
         200,
         {{"plat(4)", {1000, 0, 7700, 2400}, 1},
          {"plat(8)", {2200, 4300, 1000, 100}, 0},
          {"plat(9)", {4300, 4300, 1000, 100}, 0},
          {"lad(0)", {7700, 3600, 1100, 1600}},
          {"switch(1)", {2800, 2500, 585, 750}}},
         {{"plat", 10, 10}, {"lad", 1, 1}, {"mad", 1, 1}, {"bunnyz", 0, 5}, {"switch", 2, 3}}},
        {12,
         "5",
         2500,
         600,
         {{"bunnys(0)", {5800, 1800, 2600, 3350}, 1},
          {"lad(0)", {100, 100, 1000, 6300}},
          {"plat(6)", {1000, 4800, 2500, 200}, 1},
          {"switch(1)", {1500, 600, 585, 750}}},
         {{"plat", 7, 10},
          {"lad", 1, 1},
          {"mad", 0, 1},
          {"bunnys", 1, 4},
          {"bunnyz", 0, 5},
          {"switch", 0, 0},
          {"switch", 2, 3}}},
    };
    return cases;
}

TEST_F(LevelLoader, EveryLevelPlacesItsObjectsAndParksTheRest) {
    for (const LevelCase& c : Levels()) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        f.txtnuts.Text = "33";
        // A climbing pose, jump 7 and 33 nuts are set before the layout, so the checks below can
        // see the layout reset each of them.
        f.pose = brisko::kClimbing;
        f.jumpcount = 7;
        Lay(c.level);

        EXPECT_EQ(f.txtnuts.Text.str(), c.nuts);
        EXPECT_EQ(f.brisko.Left, c.briskoLeft);
        EXPECT_EQ(f.brisko.Top, c.briskoTop);
        EXPECT_EQ(f.brisko.Width, 600.0f);
        EXPECT_EQ(f.brisko.Height, 700.0f);
        EXPECT_EQ(f.pose, brisko::kFacingRight);
        EXPECT_EQ(f.jumpcount, 0);

        for (const Placed& p : c.telling) {
            SCOPED_TRACE(p.name);
            EXPECT_EQ(Obj(p.name).rect(), p.rect);
            // A visible value of -1 skips the visibility check and checks only the rectangle.
            if (p.visible >= 0) {
                EXPECT_EQ(bool(Obj(p.name).Visible), p.visible == 1);
            }
        }

        // What the level leaves parked lies at its family's parking place;
        // everything else of the level families has been put in the window.
        std::vector<std::string> parked;
        // The parked ranges are expanded into names, so the loop below can tell each member of
        // every family whether it must be parked.
        for (const Parked& p : c.parked)
            for (int i = p.from; i <= p.to; ++i) parked.push_back(Name(p.family, i));
        for (const Movable& m : kMovable) {
            for (int i = m.from; i <= m.to; ++i) {
                const std::string name = Name(m.family, i);
                SCOPED_TRACE(name);
                const SceneObject& o = Obj(name);
                // Parked members must sit exactly at their family's park value on both axes; every
                // other member only has to have a non-negative Left and Top.
                if (std::find(parked.begin(), parked.end(), name) != parked.end()) {
                    EXPECT_EQ(o.Left, m.park);
                    EXPECT_EQ(o.Top, m.park);
                } else {
                    EXPECT_GE(o.Left, 0.0f);
                    EXPECT_GE(o.Top, 0.0f);
                }
            }
        }

        // The frame never moves.
        EXPECT_EQ(f.plat[1].rect(), (Rect{0, 6400, 9200, 1900}));
        // plat[1] and plat[3] lie below kMovable's plat range, which starts at 4, so no layout may
        // touch them.
        EXPECT_EQ(f.plat[3].rect(), (Rect{0, 0, 10000, 100}));
    }
}

// The strict comparisons mean rectangles that only share an edge do not overlap: left 0 width 100
// against left 100 gives 100 < 100, which is false.
bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// Whatever level came before, nothing parked reaches into the play area, and
// Brisko starts clear of every platform, lava pool and bunny.
TEST_F(LevelLoader, ParkedObjectsStayOutOfSightAndBriskoStartsInTheClear) {
    const Rect playArea{100, 100, 8700, 6300};
    // All 144 ordered pairs are tried, because a parked object keeps the size the earlier level
    // gave it, so whether it reaches the play area depends on that level.
    for (int before = 1; before <= 12; ++before) {
        for (int level = 1; level <= 12; ++level) {
            SCOPED_TRACE(std::to_string(before) + " then " + std::to_string(level));
            Lay(before);
            Lay(level);
            for (const Movable& m : kMovable)
                for (int i = m.from; i <= m.to; ++i) {
                    const SceneObject& o = Obj(Name(m.family, i));
                    // An object counts as parked only when both Left and Top equal the park value.
                    if (o.Left == m.park && o.Top == m.park) {
                        EXPECT_FALSE(Overlap(o.rect(), playArea)) << o.name();
                    }
                }
            // Brisko's start must not overlap any of the platforms 0 to 10, either lava pool or
            // any bunny.
            for (int i = 0; i <= 10; ++i) EXPECT_FALSE(Overlap(f.brisko.rect(), f.plat[i].rect())) << i;
            for (int i = 0; i <= 1; ++i) EXPECT_FALSE(Overlap(f.brisko.rect(), f.mad[i].rect())) << i;
            for (int i = 0; i <= 4; ++i) EXPECT_FALSE(Overlap(f.brisko.rect(), f.bunnys[i].rect())) << i;
            for (int i = 0; i <= 5; ++i) EXPECT_FALSE(Overlap(f.brisko.rect(), f.bunnyz[i].rect())) << i;
        }
    }
}

TEST_F(LevelLoader, BriskoStartsStandingOnlyOnLevels1To5WhereTheFloorIsUnderHim) {
    // Standing: his bottom edge lies exactly on the top of a platform under him.
    for (int level = 1; level <= 12; ++level) {
        SCOPED_TRACE(level);
        Lay(level);
        bool standing = false;
        for (int i = 0; i <= 10; ++i) {
            const SceneObject& p = f.plat[i];
            // On level 4, Top 5700 plus 700 gives 6400, plat(1)'s top; on level 1, Top 4200 plus
            // 700 gives 4900, plat(4)'s top.
            if (f.brisko.Top + f.brisko.Height == p.Top && f.brisko.Left < p.Left + p.Width &&
                p.Left < f.brisko.Left + f.brisko.Width)
                standing = true;
        }
        // Only levels 1, 4 and 5 are expected to start him with his feet on a platform.
        EXPECT_EQ(standing, level == 1 || level == 4 || level == 5);
    }
}

TEST_F(LevelLoader, TheBossAndTheHiddenStonesLastOnlyForTheirOwnLevel) {
    // Laying out level 3 after 12 must turn the boss's large bunnys(0) back into a hidden 600 by
    // 600 bunny.
    Lay(12);
    Lay(3);
    EXPECT_FALSE(f.bunnys[0].Visible);
    EXPECT_EQ(f.bunnys[0].rect(), (Rect{5000, 1000, 600, 600})) << "an ordinary spiked bunny again";
    // Level 11 hides plat(8) and plat(9); laying out level 10 after it must show them again.
    Lay(11);
    Lay(10);
    EXPECT_TRUE(f.plat[8].Visible);
    EXPECT_TRUE(f.plat[9].Visible);
    Lay(1);
    Lay(2);
    EXPECT_EQ(f.plat[6].rect(), (Rect{-5000, -5000, 3300, 2000})) << "parked with level 1's size";
}

TEST_F(LevelLoader, ALayoutLeavesLivesScoreTimersAndTheBigTitleAlone) {
    f.txtlives.Text = "3";
    f.txtScore.Text = "4500";
    f.lblbiglevel.Caption = "LEVEL  9";
    f.TimeOn();
    f.acorn[2].Left = 2000;
    f.deathcount = 12;
    Lay(6);
    EXPECT_EQ(f.txtlives.Text.str(), "3");
    EXPECT_EQ(f.txtScore.Text.str(), "4500");
    EXPECT_EQ(f.lblbiglevel.Caption.str(), "LEVEL  9");
    EXPECT_TRUE(f.tmrmove.Enabled());
    EXPECT_EQ(f.acorn[2].Left, 2000.0f);
    EXPECT_EQ(f.deathcount, 12);
    // These counts match the upper ends of the plat and bunnyz ranges in kMovable.
    EXPECT_EQ(f.platmax, 10);
    EXPECT_EQ(f.bunnyzmax, 5);
}

// Which Jump to Level entry a text unlocks, on a fresh window each time.
TEST(LevelMenuUnlock, OnlyLevels2To11UnlockTheirEntryAndTheEntryStaysUnlocked) {
    struct Case {
        const char* text;
        int unlocks;  // 0: none
    };
    // The leading-space " 4" and the trailing-fraction "11.5" still unlock their entries, while "
    // 7x", "12" and texts that are not numbers unlock nothing.
    std::vector<Case> cases = {{"1", 0},
                               {"12", 0},
                               {"13", 0},
                               {"0", 0},
                               {"100", 0},
                               {" 4", 4},
                               {"abc", 0},
                               {" 7x", 0},
                               {"", 0},
                               {"-3", 0},
                               {"99999999999999999999", 0},
                               {"11.5", 11}};
    // Plain texts "2" to "11" are added, each expected to unlock its own entry.
    for (int n = 2; n <= 11; ++n) cases.push_back({nullptr, n});
    for (const Case& c : cases) {
        const std::string text = c.text ? c.text : std::to_string(c.unlocks);
        SCOPED_TRACE("'" + text + "'");
        // A fresh window per case keeps an earlier case's unlock from showing up in this one.
        forms::HeadlessHost host;
        frmBrisko f{host};
        f.Form_Load();
        f.txtLevel.Text = text;
        // Entry 1 is expected to be enabled whatever text is written.
        EXPECT_TRUE(f.mnuLevel[1].Enabled());
        for (int i = 2; i <= 11; ++i) EXPECT_EQ(f.mnuLevel[i].Enabled(), i == c.unlocks) << i;
        // Moving to level 1 afterwards must leave an entry that was unlocked still enabled.
        f.txtLevel.Text = "1";
        if (c.unlocks) {
            EXPECT_TRUE(f.mnuLevel[c.unlocks].Enabled()) << "nothing locks an entry again";
        }
    }
}

TEST_F(LevelLoader, OnlyAChangedTextLaysTheLevelOutAgain) {
    Lay(5);
    f.plat[4].Left = 1234;
    f.txtnuts.Text = "2";
    f.txtLevel.Text = "5";
    EXPECT_EQ(f.plat[4].Left, 1234.0f) << "the same text again runs nothing";
    EXPECT_EQ(f.txtnuts.Text.str(), "2");
    // Lay writes "0" first, so the same level 5 is a change of text again: plat(4) goes back to 0
    // and the nut count back to 7.
    Lay(5);
    EXPECT_EQ(f.plat[4].Left, 0.0f);
    EXPECT_EQ(f.txtnuts.Text.str(), "7");

    // " 1" differs from "1" as a text, so level 1 comes back.
    f.txtLevel.Text = "1";
    f.plat[4].Left = 1234;
    // " 1" differs from "1" as text, so level 1 is laid out again and sets its 69 nuts.
    f.txtLevel.Text = " 1";
    EXPECT_EQ(f.plat[4].Left, 0.0f);
    EXPECT_EQ(f.txtnuts.Text.str(), "69");

    // "100" is no level; "1" after it is a change and lays level 1 out.
    f.plat[4].Left = 1234;
    // "100" lays nothing out, but it does change the text, so the following "1" counts as a change
    // and lays level 1 out.
    f.txtLevel.Text = "100";
    EXPECT_EQ(f.plat[4].Left, 1234.0f);
    f.txtLevel.Text = "1";
    EXPECT_EQ(f.plat[4].Left, 0.0f);
}

TEST_F(LevelLoader, TextsThatAreNoLevelChangeNothingAndNeverFail) {
    for (const char* text :
         {"abc", "", "-3", "99999999999999999999", "13", " 16", "0", "100", "1.5", "+", "-", ".", "\t", "12.000001"}) {
        SCOPED_TRACE(std::string("'") + text + "'");
        Lay(3);
        f.plat[4].Left = 1234;
        f.txtnuts.Text = "2";
        // Pictures of the whole state are taken before and after the write; txtLevel is forgotten
        // because its own text changes, and nothing else may differ.
        brisko::StatePicture before(f);
        EXPECT_NO_THROW(f.txtLevel.Text = text);
        const brisko::StatePicture after(f);
        before.forget("object txtLevel");
        EXPECT_EQ(before.firstDifference(after), "");
    }
}

TEST_F(LevelLoader, ALevelNumberFollowedByOtherTextLaysThatLevelOutWithoutUnlockingIt) {
    // The layout reads the leading number; the unlock wants the whole text.
    f.txtLevel.Text = " 7x";
    // Brisko's start 2000, 3200 and the nut count "0" are level 7's values from the table above.
    EXPECT_EQ(f.brisko.Left, 2000.0f);
    EXPECT_EQ(f.brisko.Top, 3200.0f);
    EXPECT_EQ(f.txtnuts.Text.str(), "0");
    EXPECT_FALSE(f.mnuLevel[7].Enabled());
}

}  // namespace
