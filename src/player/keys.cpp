// The keys: each character records what the player wants, and the next
// movement tick carries it out. Pause and the acorn throw act at once.
#include "game/cues.h"
#include "game/frmBrisko.h"
#include "game/readout.h"
#include "player/lattice.h"

namespace brisko {

void frmBrisko::clicker_KeyPress(i16 keychar) {
    // A dead squirrel does nothing, not even pause.
    if (pose == kDead) return;

    if (keychar == key::kRight) {
        movedir = kRight;
        const i16 g = ground();
        const i16 l = ladcheck();
        if (l == 1 && g == 0) climbing = 1;
    }
    if (keychar == key::kLeft) {
        movedir = kLeft;
        const i16 g = ground();
        const i16 l = ladcheck();
        if (l == 1 && g == 0) climbing = 1;
    }
    if (keychar == key::kDown || keychar == key::kDown2) {
        movedir = kDown;
        if (ladcheck() == 1) climbing = 1;
    }
    if (keychar == key::kUp) {
        if (ladcheck() == 1) {
            movedir = kUp;
            climbing = 1;
        }
    }
    if (keychar == key::kJump) {
        if (ground() == 1) jumpcount = kJumpStart;
        // In the middle of a ladder the jump key lets go of it.
        const i16 g = ground();
        const i16 l = ladcheck();
        if (climbing == 1 && l == 1 && g == 0) {
            climbing = 0;
            pose = kFacingRight;
        }
    }
    if (keychar == key::kEsc || keychar == key::kPause || keychar == key::kPause2) TogglePause();
    // No throwing without nuts, while paused or between levels.
    if (keychar == key::kThrow && ReadLenient(txtnuts.Text) > 0 && tmrmove.Enabled()) {
        ThrowAcorn();
    } else if (keychar == key::kThrow && tmrmove.Enabled()) {
        host.Cue(cue::kThrowRefused);
    }
}

void frmBrisko::TogglePause() {
    if (tmrmove.Enabled()) {
        TimeOff();
        lblPause.Visible = true;
        host.Cue(cue::kPause);
    } else {
        TimeOn();
        lblPause.Visible = false;
        host.Cue(cue::kResume);
    }
}

// The first ready acorn leaves from Brisko's middle, on the lattice, the way
// he faces; from a ladder it drops straight down. One nut a throw.
void frmBrisko::ThrowAcorn() {
    for (counter = 0; counter <= 6; ++counter) {
        if (acornready(counter) != 1) continue;
        SceneObject& a = acorn[counter];
        const auto slot = static_cast<std::size_t>(counter);
        a.Top = brisko.Height / 2 + brisko.Top;
        a.Top = Floor100(a.Top);
        if (pose == kFacingLeft || pose == kAirLeft) {
            acorndir[slot] = kLeft;
            a.Left = brisko.Left - a.Width;
            a.Left = Floor100(a.Left);
        }
        if (pose == kAirRight || pose == kFacingRight) {
            acorndir[slot] = kRight;
            a.Left = brisko.Width + brisko.Left;
            a.Left = Floor100(a.Left);
        }
        if (pose == kClimbing) {
            // From a ladder the acorn drops straight down.
            acorndir[slot] = kDown;
            a.Left = brisko.Width / 4 + brisko.Left;
            a.Left = Floor100(a.Left);
        }
        a.Visible = true;
        acornframe[slot] = 1;
        counter = 6;  // one acorn per key
        txtnuts.Text = WritePlain(ToWide(ReadLenient(txtnuts.Text) - 1));
        host.Cue(cue::kThrow);
    }
}

void frmBrisko::clicker_LostFocus() {
    // During play the keys must keep arriving here.
    if (!cmdgo.Visible) clicker.SetFocus();
}

}  // namespace brisko
