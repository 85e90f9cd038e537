// A started window with an empty play area: only the walls, the floor and the
// ceiling remain, and each test places the platforms and ladders it needs by
// hand. Brisko stands on the floor at Left 2000, Top 5700, facing right, with
// 20 nuts.
#pragma once

#include <gtest/gtest.h>

#include "forms/headless_host.h"
#include "game/frmBrisko.h"

namespace brisko::testing {

inline void Place(forms::SceneObject& o, float left, float top, float width, float height) {
    o.Left = left;
    o.Top = top;
    o.Width = width;
    o.Height = height;
}

struct EmptyField : ::testing::Test {
    forms::HeadlessHost host;
    frmBrisko f{host};

    void SetUp() override {
        f.Form_Load();
        f.hideall();
        // Parked, and small enough that no level's size reaches the play area.
        for (int i = 4; i <= f.platmax; ++i) Place(f.plat[i], -5000, -5000, 100, 100);
        for (int i = 0; i <= f.ladmax; ++i) Place(f.lad[i], -6000, -6000, 100, 100);
        for (int i = 0; i <= f.madmax; ++i) Place(f.mad[i], -9000, -9000, 100, 100);
        f.brisko.Left = 2000;
        f.brisko.Top = 5700;
        f.pose = kFacingRight;
        f.movedir = kNowhere;
        f.jumpcount = 0;
        f.climbing = 0;
        f.deathcount = 0;
        f.txtnuts.Text = "20";
    }

    void Ticks(int n) {
        for (int i = 0; i < n; ++i) f.tmrmove_Timer();
    }
    // A key followed by the tick that acts on it.
    void KeyTick(char key) {
        f.clicker_KeyPress(static_cast<i16>(key));
        f.tmrmove_Timer();
    }
};

}  // namespace brisko::testing
