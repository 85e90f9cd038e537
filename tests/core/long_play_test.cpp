// Hours of play on one level: objects parked far off the window keep
// drifting, the window's record of what changed is never taken (nothing
// paints), and play on screen must stay exactly as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "forms/headless_host.h"
#include "game/frmBrisko.h"

namespace brisko {
namespace {

// Everything a player can see: each shown object that reaches into the
// window, with its place and text, and the game's fields.
std::string OnScreen(const frmBrisko& f) {
    std::ostringstream s;
    for (const SceneObject* o : f.scene.objects()) {
        if (!o->Visible) continue;
        if (o->Left + o->Width <= 0 || o->Top + o->Height <= 0 || o->Left >= 9000 || o->Top >= 8700) continue;
        s << o->name() << ' ' << o->Left << ' ' << o->Top << ' ' << o->Width << ' ' << o->Height << " ["
          << o->Text.str() << o->Caption.str() << "]\n";
    }
    s << f.movedir << ' ' << f.jumpcount << ' ' << f.climbing << ' ' << f.pose << ' ' << f.deathcount;
    for (int i = 0; i < 7; ++i) s << ' ' << f.acorndir[static_cast<std::size_t>(i)];
    return s.str();
}

TEST(Dirty, PlacesAboveOrLeftOfTheWindowAreNotRecorded) {
    forms::Scene scene;
    forms::SceneObject parked(scene, "parked", forms::Kind::Sprite, -7000, -7000, 615, 630, true);
    forms::SceneObject edge(scene, "edge", forms::Kind::Sprite, -600, 100, 600, 600, true);
    parked.Left = -7050;
    edge.Left = -650;
    EXPECT_TRUE(scene.takeDirty().empty());
    edge.Left = -599;  // one twip inside the window
    const auto d = scene.takeDirty();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0], (forms::Rect{-599, 100, 600, 600}));
}

TEST(Dirty, AListNobodyTakesStaysBoundedAndCoversEveryChange) {
    forms::Scene scene;
    forms::SceneObject a(scene, "a", forms::Kind::Sprite, 100, 100, 600, 600, true);
    forms::SceneObject b(scene, "b", forms::Kind::Sprite, 8000, 5000, 600, 600, true);
    for (int i = 0; i < 100000; ++i) {
        a.Left = static_cast<float>(100 + 50 * (i % 60));
        b.Top = static_cast<float>(5000 - 100 * (i % 7));
    }
    const auto d = scene.takeDirty();
    ASSERT_LE(d.size(), 1024u);
    ASSERT_FALSE(d.empty());
    // Every place either object took lies inside what was reported.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (const auto& r : d) {
        left = std::min(left, r.left);
        top = std::min(top, r.top);
        right = std::max(right, r.left + r.width);
        bottom = std::max(bottom, r.top + r.height);
    }
    EXPECT_LE(left, 100);
    EXPECT_LE(top, 100);
    EXPECT_GE(right, 8600);
    EXPECT_GE(bottom, 5600);
}

// Four hours of play on level 1 with Brisko standing at its start: 288,000
// movement ticks. The bunnies the level does not use walk and fall away from
// the window for the whole time.
TEST(LongPlay, FourHoursOnLevelOneChangeNothingOnScreen) {
    forms::HeadlessHost host;
    frmBrisko f{host};
    f.Form_Load();
    f.cmdgo_Click();  // title card -> interlude of level 1
    f.cmdgo_Click();  // interlude -> play
    ASSERT_TRUE(f.tmrmove.Enabled());

    std::int64_t moves = 0, flyers = 0, walkers = 0;
    const auto count = [](Timer& t, std::int64_t& n) {
        auto run = t.onTimer;
        t.onTimer = [run, &n] {
            ++n;
            run();
        };
    };
    count(f.tmrmove, moves);
    count(f.tmrbunnyz, flyers);
    count(f.tmrbunnys, walkers);
    const float flyerLeft = f.bunnyz[3].Left, walkerTop = f.bunnys[4].Top;

    // The picture over the first minute, tick by tick.
    constexpr int kWindow = 1200;
    std::vector<std::string> early;
    for (int i = 0; i < kWindow; ++i) {
        f.clock.advanceBy(50);
        early.push_back(OnScreen(f));
    }
    f.clock.advanceTo(4 * 3600 * 1000 - 600 * 50);
    std::vector<std::string> late;
    for (int i = 0; i < 600; ++i) {
        f.clock.advanceBy(50);
        late.push_back(OnScreen(f));
    }

    EXPECT_EQ(moves, 4 * 3600 * 20);
    EXPECT_TRUE(f.tmrmove.Enabled()) << "play went on for the whole time";
    // The last half minute repeats a stretch of the first minute exactly.
    bool repeats = false;
    for (int k = 0; k + 600 <= kWindow && !repeats; ++k)
        repeats = std::equal(late.begin(), late.end(), early.begin() + k);
    EXPECT_TRUE(repeats) << "the picture after four hours is not one seen in the first minute:\n" << late.back();

    // Parked objects drifted by exactly their steps: 14.4 million twips is
    // still below 2^24, where a float holds every whole number.
    EXPECT_EQ(f.bunnyz[3].Left, flyerLeft - 50.0f * static_cast<float>(flyers));
    EXPECT_EQ(f.bunnys[4].Top, walkerTop + 50.0f * static_cast<float>(walkers));
    EXPECT_LT(std::fabs(f.bunnyz[3].Left), 16777216.0f);

    EXPECT_LE(f.scene.takeDirty().size(), 1024u) << "what changed is recorded in bounded memory";
}

// Far beyond four hours a parked bunny's step falls below a float's
// resolution: it stops drifting, and nothing else happens.
TEST(LongPlay, AParkedBunnyBeyondAFloatsResolutionJustStops) {
    forms::HeadlessHost host;
    frmBrisko f{host};
    f.Form_Load();
    f.bunnyz[3].Left = -1.5e9f;  // steps of 128 there: 50 rounds away
    f.bunnys[4].Top = 1.5e9f;
    f.clock.advanceBy(100 * 50);
    EXPECT_EQ(f.bunnyz[3].Left, -1.5e9f);
    EXPECT_EQ(f.bunnys[4].Top, 1.5e9f);
    EXPECT_TRUE(f.bunnyzleft[3].Visible);
    EXPECT_EQ(f.bunnyzleft[3].Left, -1.5e9f);
}

}  // namespace
}  // namespace brisko
