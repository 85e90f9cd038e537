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

// The built-in pictures, counting how often each is loaded.
struct CountedPictures {
    std::map<std::string, int> loads;
    PictureSource source() {
        return [this](const QString& name) {
            ++loads[name.toStdString()];
            return BuiltInPicture(name);
        };
    }
};

TEST(PictureLoading, OnlyWhatCanBeSeenIsLoadedAndStoryPicturesGoWhenNotShown) {
    GameWindow w;
    brisko::frmBrisko& f = w.game();
    CountedPictures counted;
    w.view().setPictureSource(counted.source());
    w.setWallClockRunning(false);
    w.start();
    f.clock.advanceBy(1000);  // bunnies walk behind the title card
    const QImage title = w.view().grab().toImage().convertToFormat(QImage::Format_RGB32);

    const QImage card = BuiltInPicture("pictitle.jpg").convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(f.pictitle.Visible);
    EXPECT_EQ(title.pixel(Px(f.pictitle).center()), card.pixel(Px(f.pictitle).center() - Px(f.pictitle).topLeft()));
    EXPECT_EQ(counted.loads["pictitle.jpg"], 1);
    int behind = 0;
    for (const forms::SceneObject* o : f.scene.objects()) {
        if (!o->Visible || o->picture.empty() || o->z <= f.pictitle.z || !Px(f.pictitle).contains(Px(*o))) continue;
        ++behind;
        EXPECT_EQ(counted.loads.count(o->picture), 0u) << o->name() << " lies behind the card";
    }
    EXPECT_GT(behind, 0) << "something is shown behind the card";
    EXPECT_EQ(counted.loads.count("end1.jpg"), 0u);

    // NEXT: the card goes, and with it its picture; a new game shows it again.
    ASSERT_TRUE(w.callGame([&f] { f.cmdgo_Click(); }));
    ASSERT_FALSE(f.pictitle.Visible);
    w.view().grab();
    ASSERT_TRUE(w.callGame([&f] { f.mnunew_Click(); }));
    ASSERT_TRUE(f.pictitle.Visible);
    const QImage again = w.view().grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(counted.loads["pictitle.jpg"], 2);
    EXPECT_EQ(again.pixel(Px(f.pictitle).center()), title.pixel(Px(f.pictitle).center()));
    EXPECT_EQ(counted.loads["frmBrisko.jpg"], 1) << "small pictures stay loaded";
}

}  // namespace
}  // namespace brisko::desktop::testing

int main(int argc, char** argv) { return brisko::desktop::testing::RunQtTests(argc, argv); }
