// A started window with every level object parked, on which a test places
// the platforms, bunnies, switches and acorns it needs by hand.
#pragma once

#include <gtest/gtest.h>

#include "forms/headless_host.h"
#include "game/frmBrisko.h"

namespace brisko::testing {

struct Play : ::testing::Test {
    forms::HeadlessHost host;
    frmBrisko f{host};

    void SetUp() override {
        f.Form_Load();
        f.hideall();
        // Brisko stands on the floor in the middle, away from everything.
        Put(f.brisko, 4000, 5700);
    }

    static void Put(forms::SceneObject& o, float left, float top) {
        o.Left = left;
        o.Top = top;
    }
    static void Put(forms::SceneObject& o, float left, float top, float width, float height) {
        Put(o, left, top);
        o.Width = width;
        o.Height = height;
    }

    // Which costume a spiked bunny shows: 'L', 'R', 'D', or '?' when not
    // exactly one of the three is visible.
    char SpikedCostume(int i) const {
        const bool l = f.bunnysleft[i].Visible, r = f.bunnysright[i].Visible, d = f.bunnysdead[i].Visible;
        if (l + r + d != 1) return '?';
        return l ? 'L' : r ? 'R' : 'D';
    }
    // The same for a flying bunny: "L", "R", "FL" (left with wings), "FR",
    // "D", or "?" for any other mix.
    std::string FlyingCostume(int i) const {
        const bool l = f.bunnyzleft[i].Visible, r = f.bunnyzright[i].Visible, fl = f.bunnyzfleft[i].Visible,
                   fr = f.bunnyzfright[i].Visible, d = f.bunnyzdead[i].Visible;
        if (d) return (l || r || fl || fr) ? "?" : "D";
        if (l && !r && !fr) return fl ? "FL" : "L";
        if (r && !l && !fl) return fr ? "FR" : "R";
        return "?";
    }
    void MakeBoss() {
        Put(f.bunnys[0], 5800, 1800, 2600, 3350);
        f.bunnys[0].Visible = true;
    }
};

}  // namespace brisko::testing
