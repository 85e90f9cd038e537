// What lies wholly behind something opaque is not repainted: the bunnies that
// walk behind the title card cost no drawing.
#include "desktop_fixture.h"

namespace brisko::desktop::testing {
namespace {

using Covered = Started;

TEST_F(Covered, BunniesWalkingBehindTheTitleCardRepaintNothing) {
    ASSERT_TRUE(f.pictitle.Visible);
    f.scene.takeDirty();
    const float before = f.bunnysleft[0].Left;
    f.clock.advanceBy(1000);
    ASSERT_NE(f.bunnysleft[0].Left, before) << "the bunny walked";
    EXPECT_EQ(f.scene.takeDirty(), std::vector<forms::Rect>{});
}

TEST_F(Covered, WhatIsInFrontOrUncoveredIsStillRepainted) {
    f.scene.takeDirty();
    // The NEXT button lies in front of the title card.
    const forms::Rect button = f.cmdgo.rect();
    f.cmdgo.Visible = false;
    const auto dirty = f.scene.takeDirty();
    EXPECT_NE(std::find(dirty.begin(), dirty.end(), button), dirty.end());
    // The title card gone, the walking bunny is seen again.
    Do([this] { f.pictitle.Visible = false; });
    f.scene.takeDirty();
    f.clock.advanceBy(1000);
    EXPECT_FALSE(f.scene.takeDirty().empty());
}

TEST_F(Covered, APictureWithTransparencyCoversNothing) {
    // A bunny costume (a picture with transparent pixels) in front of a
    // platform does not hide the platform's changes.
    f.pictitle.Visible = false;
    f.scene.takeDirty();
    forms::SceneObject& costume = f.bunnyzleft[0];
    costume.Left = 2000;
    costume.Top = 2000;
    f.scene.takeDirty();
    ASSERT_LT(costume.z, f.plat[9].z);
    f.plat[9].Left = 2000;
    f.plat[9].Top = 2000;
    f.plat[9].Width = 300;
    f.plat[9].Height = 300;
    f.scene.takeDirty();
    f.plat[9].Width = 200;
    EXPECT_FALSE(f.scene.takeDirty().empty());
}

}  // namespace
}  // namespace brisko::desktop::testing

int main(int argc, char** argv) { return brisko::desktop::testing::RunQtTests(argc, argv); }
