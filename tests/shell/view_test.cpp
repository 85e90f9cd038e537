// The view: pixels of the scene, text, what hides what, what a click lands
// on, what to paint again, and the zoom that fits.
#include "shell/view.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

#include "forms/headless_host.h"
#include "game/frmBrisko.h"

namespace {

using brisko::shell::PixelRect;
using brisko::shell::PixelRectOf;
using brisko::shell::Size;
using brisko::shell::View;

TEST(Pixels, EdgesRoundDownSizesRoundUp) {
    // The scene's units run 15 to a pixel here: 3000 / 15 = 200 for the edges, 675 / 15 = 45 and
    // 720 / 15 = 48 for the size.
    EXPECT_EQ(PixelRectOf({3000, 3000, 675, 720}), (PixelRect{200, 200, 45, 48}));
    // Edges round down and sizes up, each on its own: 8800 / 15 = 586.7 gives x 586, -2000 / 15 =
    // -133.3 gives y -134, and 100 / 15 = 6.7 gives w 7.
    EXPECT_EQ(PixelRectOf({8800, -2000, 100, 12000}), (PixelRect{586, -134, 7, 800}));
    EXPECT_EQ(PixelRectOf({-5000, -5000, 1005, 195}), (PixelRect{-334, -334, 67, 13}));
    // A zero or negative size, NaN or infinity gives no rectangle at all.
    EXPECT_FALSE(PixelRectOf({0, 0, 0, 100}));
    EXPECT_FALSE(PixelRectOf({0, 0, -15, 100}));
    EXPECT_FALSE(PixelRectOf({std::numeric_limits<float>::quiet_NaN(), 0, 15, 15}));
    EXPECT_FALSE(PixelRectOf({0, std::numeric_limits<float>::infinity(), 15, 15}));
    // A huge but finite rectangle is clamped to 1,000,000 pixels rather than refused; its 15-unit
    // height still gives 1.
    EXPECT_EQ(PixelRectOf({3e30f, 0, 3e30f, 15}), (PixelRect{1'000'000, 0, 1'000'000, 1})) << "far away, yet a rectangle";
}

TEST(Pixels, TheDrawingAreaLeavesTheFrameOut) {
    // A 9000 by 8700 form yields 593 by 540, the scene size used by the zoom tests below.
    EXPECT_EQ(brisko::shell::DrawingArea(9000, 8700), (Size{593, 540}));
    // The area is never smaller than 1 by 1, even for a zero form.
    EXPECT_EQ(brisko::shell::DrawingArea(0, 0), (Size{1, 1}));
    // A huge width is clamped to 4096, and a NaN height falls back to the minimum of 1.
    EXPECT_EQ(brisko::shell::DrawingArea(1e9f, std::numeric_limits<float>::quiet_NaN()), (Size{4096, 1}));
}

TEST(Text, LinesBreakBetweenWordsAndAtNewlines) {
    const auto width = [](const std::string& t) { return static_cast<double>(t.size()); };  // one pixel a letter
    using V = std::vector<std::string>;
    // "one two" is exactly 7 letters, so it fits the width of 7.
    EXPECT_EQ(brisko::shell::WrapLines("one two three", 7, width), (V{"one two", "three"}));
    // A "\r\n" pair, a lone "\r" and a lone "\n" each make exactly one break.
    EXPECT_EQ(brisko::shell::WrapLines("a\r\nb\rc\nd", 10, width), (V{"a", "b", "c", "d"}));
    // A word wider than the line is not split: it stands alone on an overlong line.
    EXPECT_EQ(brisko::shell::WrapLines("unbreakable word", 4, width), (V{"unbreakable", "word"}));
    // Empty text still gives one empty line.
    EXPECT_EQ(brisko::shell::WrapLines("", 4, width), V{""});
}

TEST(Text, AReadOutsBaselineFallsOnAWholeDevicePixel) {
    // A 25-high box loses 3 at the top and 3 at the bottom (top 53, height 19), and 4 at the left;
    // the last argument is device pixels per pixel.
    const auto l = brisko::shell::LayOutTextBox({100, 50, 60, 25}, 10.4, 2);
    EXPECT_DOUBLE_EQ(l.left, 104);
    EXPECT_DOUBLE_EQ(l.top, 53);
    EXPECT_DOUBLE_EQ(l.height, 19);
    EXPECT_DOUBLE_EQ(l.baseline, 67.5) << "53 + (19 + 10.4) / 2 = 67.7, at half pixels";
    // At one device pixel per pixel, the same 67.7 snaps to 68.
    EXPECT_DOUBLE_EQ(brisko::shell::LayOutTextBox({100, 50, 60, 25}, 10.4, 1).baseline, 68);
}

TEST(Text, TheGamesFontsComeOutInTheFacesEveryFaceShips) {
    // Each font maps to a shipped face, then a Liberation face, then the generic family; points
    // become pixels at 4 / 3, so 22.5 points give 30.
    const auto serif = brisko::shell::FaceOf({"MS Serif", 22.5f, false, false});
    EXPECT_EQ(serif.families, (std::vector<std::string>{"Brisko Serif", "Liberation Serif", "serif"}));
    EXPECT_EQ(serif.pixels, 30);
    const auto times = brisko::shell::FaceOf({"Times New Roman", 15.75f, true, false});
    EXPECT_EQ(times.families[1], "Liberation Serif");
    // 15.75 points × 4 / 3 = 21 pixels.
    EXPECT_EQ(times.pixels, 21);
    EXPECT_TRUE(times.bold);
    EXPECT_EQ(brisko::shell::FaceOf({"MS Sans Serif", -1, false, false}).pixels, 11) << "no size: 8.25 points";
}

TEST(Zoom, TheLargestWholeZoomThatFits) {
    using brisko::shell::WholeZoomThatFits;
    EXPECT_EQ(WholeZoomThatFits({1920, 1080}, {593, 540}), 2);
    // 1186 = 2 × 593 fits zoom 2 exactly, and one pixel less at 1185 drops to zoom 1.
    EXPECT_EQ(WholeZoomThatFits({1186, 1080}, {593, 540}), 2);
    EXPECT_EQ(WholeZoomThatFits({1185, 1080}, {593, 540}), 1);
    EXPECT_EQ(WholeZoomThatFits({300, 200}, {593, 540}), 1) << "never below 1";
    EXPECT_EQ(WholeZoomThatFits({100000, 100000}, {593, 540}), brisko::shell::kLargestZoom);
    EXPECT_EQ(WholeZoomThatFits({1920, 1080}, {0, 0}), 1);
}

TEST(Zoom, TheSceneFitsWholeAtTheLargestScaleCentredOnBlack) {
    using brisko::shell::FitScene;
    // scale is the final size factor, draw the whole zoom the scene is drawn at before scaling,
    // and place the scene's pixel rectangle within the available area.
    struct Case {
        Size available;
        bool wholeOnly;
        double scale;
        int draw;
        PixelRect place;
    };
    // The scale is the smaller of the two fits: 1080 / 540 = 2 beats 1920 / 593, and the width 2 ×
    // 593 = 1186 is centred at (1920 - 1186) / 2 = 367; at 1280 by 800 a scale of 1.48 is drawn at
    // zoom 2 and scaled to 879 by 800.
    const Case cases[] = {
        {{1920, 1080}, false, 2.0, 2, {367, 0, 1186, 1080}},            // 1080 / 540 exactly
        {{1920, 1080}, true, 2.0, 2, {367, 0, 1186, 1080}},
        {{1280, 800}, false, 800.0 / 540, 2, {200, 0, 879, 800}},       // drawn at 2x, scaled down
        {{1280, 800}, true, 1.0, 1, {343, 130, 593, 540}},
        {{1170, 2532}, false, 1170.0 / 593, 2, {0, 733, 1170, 1065}},   // a phone upright: the width decides
        {{300, 200}, false, 200.0 / 540, 1, {40, 0, 220, 200}},         // below 1: drawn at 1x, scaled down
        {{300, 200}, true, 1.0, 1, {-146, -170, 593, 540}},            // whole only: never below 1
        {{10, 10}, false, 0.25, 1, {-69, -62, 148, 135}},              // never below a quarter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.available.w) + "x" + std::to_string(c.available.h) + (c.wholeOnly ? " whole" : ""));
        const auto f = FitScene(c.available, {593, 540}, c.wholeOnly);
        EXPECT_DOUBLE_EQ(f.scale, c.scale);
        EXPECT_EQ(f.draw, c.draw);
        EXPECT_EQ(f.place, c.place);
        // These cases only reach whole scales of 1 and 2, so whole() must be true at exactly
        // those.
        EXPECT_EQ(f.whole(), f.scale == 1.0 || f.scale == 2.0);
    }
}

// The game as it starts, seen through a view that knows which pictures are
// opaque: the JPEG story pictures, nothing else.
struct Seen : ::testing::Test {
    forms::HeadlessHost host;
    brisko::frmBrisko f{host};
    std::set<std::string> asked;
    // Every picture reports 2000 by 2000, and only names ending in ".jpg" (with something before
    // it) are opaque; asked records each name the view looks up.
    View view{f.scene, [this](const std::string& name, const PixelRect&) {
                  asked.insert(name);
                  const bool jpeg = name.size() > 4 && name.substr(name.size() - 4) == ".jpg";
                  return std::optional<brisko::shell::PictureInfo>({2000, 2000, jpeg});
              }};
    void SetUp() override {
        f.Form_Load();
        view.setArea({593, 540});
        view.watchScene();
        // Draining the damage after loading and watching leaves each test to see only the damage
        // from its own changes.
        view.takeDamage();
    }
};

TEST_F(Seen, TheTitleCardCoversTheSceneAndHidesTheBunniesBehindIt) {
    // The opaque title card is the cover, so what lies behind it needs no painting.
    ASSERT_EQ(view.cover(), &f.pictitle);
    // A bunny behind the title card moves: nothing to paint.
    f.bunnys[1].Left = f.bunnys[1].Left + 50;
    // Both moves stay behind the card, so neither adds damage.
    f.bunnys[1].Left = 3000;
    EXPECT_TRUE(view.takeDamage().empty());
    // Only the card and what lies in front of it is painted.
    for (const auto* o : view.toPaint(view.areaRect())) EXPECT_LE(o->z, f.pictitle.z) << o->name();
    // NEXT, in front of the card, takes the click; nothing else there does.
    const auto next = PixelRectOf(f.cmdgo.rect());
    ASSERT_TRUE(next);
    EXPECT_EQ(view.buttonAt(next->x + 2, next->y + 2), &f.cmdgo);
    // Two pixels outside NEXT, and off the area at x = -1, no button takes the click.
    EXPECT_EQ(view.buttonAt(next->x - 2, next->y - 2), nullptr);
    EXPECT_EQ(view.buttonAt(-1, 5), nullptr);
}

TEST_F(Seen, InPlayAChangeIsPaintedAgainGrownByAPixel) {
    f.cmdgo_Click();  // the introduction
    f.cmdgo_Click();  // play
    ASSERT_EQ(view.cover(), nullptr);
    // Drains the damage left by the two clicks.
    view.takeDamage();
    ASSERT_TRUE(f.plat[1].Visible);  // the floor
    const auto place = *PixelRectOf(f.plat[1].rect());
    // 150 units move the floor 10 pixels down.
    f.plat[1].Top = f.plat[1].Top + 150;
    const auto damage = view.takeDamage();
    ASSERT_EQ(damage.size(), 2u) << "its old place and its new one";
    // Each damaged rectangle is grown by a pixel on every side and then clipped to the area.
    EXPECT_EQ(damage[0], place.grown(1) & view.areaRect());
    EXPECT_EQ(damage[1], (PixelRect{place.x, place.y + 10, place.w, place.h}.grown(1) & view.areaRect()));
    // Taking the damage clears it, so a second take right after finds nothing.
    EXPECT_TRUE(view.takeDamage().empty());
}

}  // namespace
