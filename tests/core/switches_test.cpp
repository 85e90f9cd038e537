// What every switch does on every level: the goal sign, the green switches'
// rearrangements, level 7's toggle, level 10's order puzzle, level 6's trap
// and level 12's refill.
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/readout.h"
#include "game/state_dump.h"
#include "play_fixture.h"

namespace {

using brisko::frmBrisko;
using brisko::i16;
using brisko::WriteSigned;
using brisko::testing::Play;
using forms::SceneObject;

// Checks a list like "plat(5).Top=3300 switch(1).Visible=0 txtnuts=69"
// against the window.
void ExpectState(const frmBrisko& f, const std::string& list) {
    // Items are split on whitespace, then at '=' and at the last '.'. With no dot the property is
    // Text, so "txtnuts=69" checks txtnuts's text. The name, such as "plat(5)", is looked up in
    // the scene, and an unknown name fails the assertion.
    std::istringstream in(list);
    std::string item;
    while (in >> item) {
        SCOPED_TRACE(item);
        const auto eq = item.find('=');
        const std::string lhs = item.substr(0, eq), value = item.substr(eq + 1);
        const auto dot = lhs.rfind('.');
        const std::string name = dot == std::string::npos ? lhs : lhs.substr(0, dot);
        const std::string prop = dot == std::string::npos ? "Text" : lhs.substr(dot + 1);
        const SceneObject* o = f.scene.find(name);
        ASSERT_NE(o, nullptr);
        if (prop == "Text") {
            EXPECT_EQ(o->Text.str(), value);
        } else if (prop == "Visible") {
            // Only "1" means shown; any other value expects hidden.
            EXPECT_EQ(o->Visible, value == "1");
        } else {
            const forms::Rect r = o->rect();
            const std::map<std::string, float> props = {
                {"Left", r.left}, {"Top", r.top}, {"Width", r.width}, {"Height", r.height}};
            // An unknown property name fails here instead of comparing against 0.
            ASSERT_EQ(props.count(prop), 1u);
            EXPECT_EQ(props.at(prop), std::stof(value));
        }
    }
}

// A started window showing `level`, with switch n placed on screen to be touched.
struct Window {
    forms::HeadlessHost host;
    frmBrisko f{host};
    // The level text goes through "0" and then the level's signed form, the same order used to lay
    // out levels in the placement test. Switch n is then put at 4000,3000 and shown, whatever the
    // level did with it.
    Window(int level, int n) {
        f.Form_Load();
        f.hideall();
        f.txtLevel.Text = "0";
        f.txtLevel.Text = WriteSigned(level);
        f.switch_[n].Left = 4000;
        f.switch_[n].Top = 3000;
        f.switch_[n].Visible = true;
    }
};

// A thrown switch is parked at -9000,-9000 and hidden. The trailing space lets further items
// follow.
std::string Thrown(int n) {
    const std::string s = "switch(" + std::to_string(n) + ")";
    return s + ".Left=-9000 " + s + ".Top=-9000 " + s + ".Visible=0 ";
}

struct Entry {
    int level, n;
    std::string after;
};

// Each entry lists a level, a switch number and the state expected after touching it. The vector
// is built once, on the first call.
const std::vector<Entry>& PlainEntries() {
    static const std::vector<Entry> entries = {
        {2, 1, Thrown(1) + "plat(5).Top=3300 plat(5).Left=3400 bunnys(1).Top=2700 bunnys(1).Left=4000"},
        {4, 1, Thrown(1) + "plat(9).Height=4000 plat(8).Top=-6000"},
        {5, 1, Thrown(1) + "plat(5).Height=5500 plat(6).Height=5500"},
        {8, 1,
         Thrown(1) + "plat(10).Left=-5000 txtnuts=69 lad(0).Top=2100 lad(0).Left=1500 lad(0).Width=800 "
                     "lad(0).Height=1900 lad(1).Top=1200 lad(1).Left=7200 lad(1).Width=800 lad(1).Height=3300"},
        {9, 1, Thrown(1) + "plat(7).Left=3800 plat(7).Top=4900 plat(7).Width=1000 plat(7).Height=200"},
        {11, 1, Thrown(1) + "txtnuts=99"},
        {4, 2, Thrown(2) + "plat(7).Width=1000 plat(9).Height=4000"},
        {5, 2,
         Thrown(2) + "bunnyz(2).Top=5100 bunnyz(2).Left=7700 bunnys(2).Left=-4000 lad(1).Top=100 lad(1).Left=5900 "
                     "lad(1).Width=1100 lad(1).Height=4800 plat(7).Top=100 plat(7).Height=6500 plat(8).Top=1000 "
                     "plat(8).Height=3800"},
        {6, 2, Thrown(2) + "plat(10).Top=-7700 plat(10).Left=-7700"},
        {7, 2, Thrown(2) + "plat(5).Left=-4000"},
        {8, 2, Thrown(2) + "switch(0).Top=360 switch(0).Left=7900"},
        {9, 2, Thrown(2) + "txtnuts=99"},
        {5, 3, Thrown(3) + "brisko.Top=4700 brisko.Left=400"},
        {6, 3, Thrown(3) + "switch(0).Top=200 switch(0).Left=8100 plat(4).Left=3300"},
        {8, 3,
         Thrown(3) + "plat(5).Height=5800 plat(8).Left=-6000 plat(7).Left=-6000 plat(6).Left=-6000 "
                     "plat(9).Left=-6000 plat(4).Left=-6000 lad(0).Left=-6000 lad(1).Left=-6000"},
    };
    return entries;
}

// Pairs whose effect depends on the score, the other switches or the
// switch's own place; each has a test of its own below.
const std::set<std::pair<int, int>> kSpecialPairs = {{1, 1},  {3, 1},  {6, 1},  {7, 1},
                                                     {10, 1}, {10, 2}, {10, 3}, {12, 1}};

// Every entry is touched with the level's signed text. Nuts change only if the entry names
// txtnuts; the score never changes, and no interlude appears.
TEST(SwitchTable, EveryPlainEntryDoesExactlyWhatItSays) {
    for (const Entry& e : PlainEntries()) {
        SCOPED_TRACE("level " + std::to_string(e.level) + ", switch " + std::to_string(e.n));
        Window w(e.level, e.n);
        const std::string nuts = w.f.txtnuts.Text;
        w.f.Switches(static_cast<i16>(e.n), WriteSigned(e.level));
        ExpectState(w.f, e.after);
        if (e.after.find("txtnuts") == std::string::npos) {
            EXPECT_EQ(w.f.txtnuts.Text.str(), nuts);
        }
        EXPECT_EQ(w.f.txtScore.Text.str(), "0");
        EXPECT_FALSE(w.f.picblue.Visible) << "only the goal brings up the interlude";
    }
}

// Levels 1 to 12 times switches 1 to 3 make 36 pairs. The 15 plain entries plus the 8 special
// pairs cover 23, so the remaining 13 must leave the whole state picture as it was.
// firstDifference returns "" when nothing differs.
TEST(SwitchTable, APairWithoutAnEntryChangesNothing) {
    std::set<std::pair<int, int>> withEntry = kSpecialPairs;
    for (const Entry& e : PlainEntries()) withEntry.insert({e.level, e.n});
    int pairs = 0;
    for (int level = 1; level <= 12; ++level) {
        for (int n = 1; n <= 3; ++n) {
            if (withEntry.count({level, n})) continue;
            SCOPED_TRACE("level " + std::to_string(level) + ", switch " + std::to_string(n));
            Window w(level, n);
            const brisko::StatePicture before(w.f);
            w.f.Switches(static_cast<i16>(n), WriteSigned(level));
            EXPECT_EQ(before.firstDifference(brisko::StatePicture(w.f)), "");
            ++pairs;
        }
    }
    EXPECT_EQ(pairs, 36 - 23);
}

// Each level is laid out in turn on one window. Switches placed at a non-negative Left and Top
// count as placed; parked ones sit at -9000. The placed set must equal the pairs with an entry,
// which ties the table to the levels.
TEST(SwitchTable, ASwitchHasAnEntryExactlyWhereItsLevelPlacesIt) {
    std::set<std::pair<int, int>> withEntry = kSpecialPairs;
    for (const Entry& e : PlainEntries()) withEntry.insert({e.level, e.n});
    forms::HeadlessHost host;
    frmBrisko f{host};
    f.Form_Load();
    std::set<std::pair<int, int>> placed;
    for (int level = 1; level <= 12; ++level) {
        f.txtLevel.Text = "0";
        f.txtLevel.Text = WriteSigned(level);
        for (int n = 1; n <= 3; ++n)
            if (f.switch_[n].Left >= 0 && f.switch_[n].Top >= 0) placed.insert({level, n});
    }
    EXPECT_EQ(placed, withEntry);
}

// Any text that reads strictly as 9 selects level 9: "09", "9.0" and surrounding spaces all count.
// "9x" fails even though its lenient reading is 9, as do "9.5", "-9" and "x9".
TEST(SwitchTable, TheLevelIsMatchedByValue) {
    for (const char* text : {"9", " 9", "9 ", "09", "9.0"}) {
        SCOPED_TRACE(std::string("level text \"") + text + "\"");
        Window w(9, 2);
        w.f.Switches(2, text);
        EXPECT_EQ(w.f.txtnuts.Text.str(), "99");
    }
    for (const char* text : {"", "abc", "9x", "9.5", "-9", "x9"}) {
        SCOPED_TRACE(std::string("level text \"") + text + "\"");
        Window w(9, 2);
        const brisko::StatePicture before(w.f);
        w.f.Switches(2, text);
        EXPECT_EQ(before.firstDifference(brisko::StatePicture(w.f)), "") << "an odd text is no level";
    }
}

using Switches = Play;

// Switch 0 is the goal. It adds 1000 times the level to the score and moves on one level, writing
// both in the signed form. For example, level 12 with 74069 gives 74069 + 12000 = " 86069" and
// level " 13"; the score passes 32767.
TEST_F(Switches, TheGoalScoresTheLevelAndMovesOnBehindTheInterlude) {
    struct Case {
        const char *level, *score, *scoreAfter, *levelAfter;
    };
    for (const Case c : {Case{" 3", "2500", " 5500", " 4"}, Case{"1", "0", " 1000", " 2"},
                         Case{" 11", "70000", " 81000", " 12"}, Case{"12", " 74069", " 86069", " 13"}}) {
        SCOPED_TRACE(std::string("level \"") + c.level + "\"");
        f.TimeOn();
        f.picblue.Visible = false;
        f.txtLevel.Text = c.level;
        f.txtScore.Text = c.score;
        f.counter = 0;
        // The goal takes the level from txtLevel, not from this argument.
        f.Switches(f.counter, "not read by the goal");
        EXPECT_EQ(f.txtScore.Text.str(), c.scoreAfter);
        EXPECT_EQ(f.txtLevel.Text.str(), c.levelAfter);
        EXPECT_EQ(f.counter, 0) << "the caller's loop field is only read";
        EXPECT_TRUE(f.picblue.Visible);
        // The caption uses the same "LEVEL " plus signed form as delay, hence the double space.
        EXPECT_EQ(f.lblbiglevel.Caption.str(), std::string("LEVEL ") + c.levelAfter);
        EXPECT_FALSE(f.tmrmove.Enabled());
        EXPECT_FALSE(f.tmrbunnys.Enabled());
        EXPECT_EQ(f.scene.focus(), &f.cmdgo);
    }
}

// The new score is written signed, so "0" becomes " 500".
TEST_F(Switches, LevelOneGivesFiveHundredInTheSignedForm) {
    for (const auto& [before, after] :
         std::vector<std::pair<std::string, std::string>>{{"0", " 500"}, {" 1000", " 1500"}, {"40000", " 40500"}}) {
        Put(f.switch_[1], 8220, 100);
        f.switch_[1].Visible = true;
        f.txtScore.Text = before;
        f.Switches(1, "1");
        EXPECT_EQ(f.txtScore.Text.str(), after);
        ExpectState(f, Thrown(1));
    }
}

// Level 3 parks plat(8), plat(9) and mad(0). Flying bunnies 0 and 1 take the spiked bunnies'
// places at 5350,1000 and 6150,1000. Spiked bunny 0 moves to 4500,4900, and bunny 1 is parked at
// -8000 with its costume reset to left.
TEST_F(Switches, LevelThreeTurnsTheSpikedBunniesIntoFlyingOnes) {
    Put(f.bunnys[0], 5350, 1000);
    Put(f.bunnys[1], 6150, 1000);
    f.bunnysleft[1].Visible = false;
    f.bunnysright[1].Visible = true;
    Put(f.plat[8], 4100, 700, 400, 1000);
    Put(f.plat[9], 4100, 1600, 3700, 400);
    Put(f.mad[0], 3400, 4800, 4500, 700);
    Put(f.switch_[1], 1600, 860);
    f.Switches(1, " 3");
    ExpectState(f, Thrown(1) +
                       "plat(8).Top=-5000 plat(8).Left=-5000 plat(9).Top=-5000 plat(9).Left=-5000 mad(0).Top=-9000 "
                       "mad(0).Left=-9000 bunnyz(0).Left=5350 bunnyz(0).Top=1000 bunnyz(1).Left=6150 "
                       "bunnyz(1).Top=1000 bunnys(0).Top=4900 bunnys(0).Left=4500 bunnys(1).Top=-8000 "
                       "bunnys(1).Left=-8000 bunnysleft(1).Visible=1 bunnysright(1).Visible=0 "
                       "bunnysdead(1).Visible=0");
}

// Touched before switch 3, switch 1 is a trap: Brisko dies with deathcount 50, and the switch,
// score and nuts stay as they were. Afterwards it pays 1000 and 69 nuts, and the score is written
// without the leading space.
TEST_F(Switches, LevelSixPaysOnlyAfterSwitchThree) {
    Put(f.switch_[1], 100, 100);
    Put(f.switch_[3], 8160, 5600);
    f.txtScore.Text = "2500";
    f.txtnuts.Text = "0";

    f.Switches(1, " 6");
    ExpectState(f, "switch(1).Left=100 switch(1).Top=100 switch(1).Visible=1 txtScore=2500 txtnuts=0");
    EXPECT_EQ(f.pose, brisko::kDead) << "the trap kills Brisko";
    EXPECT_EQ(f.deathcount, 50);
    // Brisko is revived so the trap's death does not carry into the second half.
    f.pose = brisko::kFacingRight;
    f.deathcount = 0;

    f.Switches(3, " 6");
    f.Switches(1, " 6");
    ExpectState(f, Thrown(1) + "txtScore=3500 txtnuts=69");
}

// From Left 1300 the switch moves to 3000 and plat(5) drops to Top 2500. From any other Left it
// goes back to 1300 and plat(5) returns to 0.
TEST_F(Switches, LevelSevenTogglesTheSwitchAndTheWall) {
    Put(f.switch_[1], 1300, 3200);
    Put(f.plat[5], 5500, 0, 200, 4500);
    f.Switches(1, "7");
    ExpectState(f, "switch(1).Left=3000 switch(1).Top=3200 switch(1).Visible=1 plat(5).Top=2500");
    f.Switches(1, "7");
    ExpectState(f, "switch(1).Left=1300 switch(1).Top=3200 switch(1).Visible=1 plat(5).Top=0");
    f.switch_[1].Left = 2000;  // anywhere but 1300 counts as the far side
    f.Switches(1, "7");
    ExpectState(f, "switch(1).Left=1300 plat(5).Top=0");
}

// The right order throws each switch in turn, and the third pays 69 nuts. A wrong touch puts all
// three back in place, shown, with nuts 0: switch 1 or 3 first, or 3 straight after 2. Touching
// the thrown switch 2 again, as in "2123", changes nothing.
TEST_F(Switches, LevelTenWantsTwoThenOneThenThree) {
    const std::string inPlace =
        "switch(1).Left=1400 switch(2).Left=3400 switch(3).Left=5700 switch(1).Top=1900 "
        "switch(2).Top=1900 switch(3).Top=1900 ";
    struct Case {
        std::string order;
        std::string after;
    };
    const Case cases[] = {
        {"213", Thrown(1) + Thrown(2) + Thrown(3) + "txtnuts=69"},
        {"1", inPlace + "switch(1).Visible=1 switch(2).Visible=1 switch(3).Visible=1 txtnuts=0"},
        {"3", inPlace + "switch(1).Visible=1 switch(2).Visible=1 switch(3).Visible=1 txtnuts=0"},
        {"23", inPlace + "switch(1).Visible=1 switch(2).Visible=1 switch(3).Visible=1 txtnuts=0"},
        {"2", Thrown(2) + "switch(1).Visible=1 switch(3).Visible=1"},
        {"21", Thrown(1) + Thrown(2) + "switch(3).Visible=1 switch(3).Left=5700 txtnuts=0"},
        {"12", Thrown(2) + "switch(1).Visible=1 switch(1).Left=1400 switch(3).Visible=1"},
        {"2123", Thrown(1) + Thrown(2) + Thrown(3) + "txtnuts=69"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("order " + c.order);
        // Each case starts from hideall with the three switches put back at 1400, 3400 and 5700,
        // all at Top 1900.
        f.hideall();
        for (int n = 1; n <= 3; ++n) Put(f.switch_[n], n == 1 ? 1400 : n == 2 ? 3400 : 5700, 1900);
        f.txtnuts.Text = "0";
        // Each digit of the order is turned into the switch number it names.
        for (const char ch : c.order) f.Switches(static_cast<i16>(ch - '0'), " 10");
        ExpectState(f, c.after);
    }
}

// Whatever the count, nuts are set to 5, and the switch stays where it is and shown.
TEST_F(Switches, LevelTwelveRefillsTheNutsEveryTime) {
    Put(f.switch_[1], 1500, 600);
    for (const char* nuts : {"2", "0", "5"}) {
        f.txtnuts.Text = nuts;
        f.Switches(1, "12");
        ExpectState(f, "txtnuts=5 switch(1).Left=1500 switch(1).Top=600 switch(1).Visible=1");
    }
}

TEST_F(Switches, AnUnknownSwitchNumberDoesNothing) {
    const brisko::StatePicture before(f);
    // The switch family has indices 0 to 3, so 4 and -1 touch nothing.
    f.Switches(4, "1");
    f.Switches(-1, "1");
    EXPECT_EQ(before.firstDifference(brisko::StatePicture(f)), "");
}

}  // namespace
