// A game window laid out on one level and put into play, the way the
// benchmarks and the instruction count start from.
#pragma once

#include <memory>
#include <string>

#include "forms/headless_host.h"
#include "game/frmBrisko.h"
#include "game/readout.h"

namespace brisko::bench {

struct Level {
    forms::HeadlessHost host;
    frmBrisko f{host};
    float startLeft = 0, startTop = 0;

    // Start-up, then the level laid out by writing the level read-out, the
    // title card taken down and the game timers on, as NEXT does.
    explicit Level(int level) {
        f.Form_Load();
        f.txtLevel.Text = "100";
        f.txtLevel.Text = WriteSigned(level);
        f.pictitle.Visible = false;
        f.picblue.Visible = false;
        f.lblbiglevel.Visible = false;
        f.cmdgo.Visible = false;
        f.TimeOn();
        f.clicker.SetFocus();
        f.pose = kFacingRight;
        startLeft = f.brisko.Left;
        startTop = f.brisko.Top;
        f.scene.takeDirty();
    }

    // Brisko back at the level's start, alive and without intent: a tick
    // from here is the same tick every time. Writes of an unchanged value
    // cost a comparison. In play the bunny timers move something between
    // two movement ticks, so the tick cannot reuse what it worked out the
    // tick before; a hidden picture nudged and put back stands in for that.
    void standAtStart() {
        f.end1.Left = f.end1.Left + 1.0f;
        f.end1.Left = f.end1.Left - 1.0f;
        f.brisko.Left = startLeft;
        f.brisko.Top = startTop;
        f.pose = kFacingRight;
        f.deathcount = 0;
        f.jumpcount = 0;
        f.movedir = kNowhere;
        f.climbing = 0;
    }

    // Four acorns in flight across the play area, two right and one left at
    // different heights and one falling.
    void throwAcorns() {
        const float lefts[] = {600, 1800, 7800, 4000};
        const float tops[] = {1000, 3000, 2000, 200};
        const i16 dirs[] = {kRight, kRight, kLeft, kDown};
        for (int j = 0; j < 4; ++j) {
            f.acorn[j].Left = lefts[j];
            f.acorn[j].Top = tops[j];
            f.acorndir[static_cast<std::size_t>(j)] = dirs[j];
            f.acorn[j].Visible = true;
        }
    }
};

}  // namespace brisko::bench
