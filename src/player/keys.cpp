// The keys: each character records what the player wants, and the next
// movement tick carries it out. Pause and the acorn throw act at once.
#include <cmath>

#include "game/frmBrisko.h"
#include "game/readout.h"

namespace brisko {

namespace {

constexpr i16 kKeyRight = 54;  // "6"
constexpr i16 kKeyLeft = 52;   // "4"
constexpr i16 kKeyDown = 53;   // "5"
constexpr i16 kKeyDown2 = 50;  // "2"
constexpr i16 kKeyUp = 56;     // "8"
constexpr i16 kKeyJump = 48;   // "0"
constexpr i16 kKeyEsc = 27;
constexpr i16 kKeyPause = 112;  // "p"
constexpr i16 kKeyPause2 = 80;  // "P"
constexpr i16 kKeyThrow = 32;   // space

float Floor100(float v) { return static_cast<float>(std::floor(static_cast<double>(v) / 100.0) * 100.0); }

}  // namespace

void frmBrisko::clicker_KeyPress(i16 keychar) {
    // A dead squirrel does nothing, not even pause.
    if (pose == kDead) return;

    if (keychar == kKeyRight) {
        movedir = 3;
        const i16 g = ground();
        const i16 l = ladcheck();
        if (l == 1 && g == 0) climbing = 1;
    }
    if (keychar == kKeyLeft) {
        movedir = 7;
        const i16 g = ground();
        const i16 l = ladcheck();
        if (l == 1 && g == 0) climbing = 1;
    }
    if (keychar == kKeyDown || keychar == kKeyDown2) {
        movedir = 5;
        if (ladcheck() == 1) climbing = 1;
    }
    if (keychar == kKeyUp) {
        if (ladcheck() == 1) {
            movedir = 1;
            climbing = 1;
        }
    }
    if (keychar == kKeyJump) {
        if (ground() == 1) jumpcount = 20;
        // In the middle of a ladder the jump key lets go of it.
        const i16 g = ground();
        const i16 l = ladcheck();
        if (climbing == 1 && l == 1 && g == 0) {
            climbing = 0;
            pose = kFacingRight;
        }
    }
    if (keychar == kKeyEsc || keychar == kKeyPause || keychar == kKeyPause2) {
        if (tmrmove.Enabled()) {
            TimeOff();
            lblPause.Visible = true;
        } else {
            TimeOn();
            lblPause.Visible = false;
        }
    }
    if (keychar == kKeyThrow) {
        // No throwing without nuts, while paused or between levels.
        if (ReadLenient(txtnuts.Text) > 0 && tmrmove.Enabled()) {
            for (counter = 0; counter <= 6; ++counter) {
                if (acornready(counter) != 1) continue;
                SceneObject& a = acorn[counter];
                const auto slot = static_cast<std::size_t>(counter);
                a.Top = brisko.Height / 2 + brisko.Top;
                a.Top = Floor100(a.Top);
                if (pose == kFacingLeft || pose == kAirLeft) {
                    acorndir[slot] = 7;
                    a.Left = brisko.Left - a.Width;
                    a.Left = Floor100(a.Left);
                }
                if (pose == kAirRight || pose == kFacingRight) {
                    acorndir[slot] = 3;
                    a.Left = brisko.Width + brisko.Left;
                    a.Left = Floor100(a.Left);
                }
                if (pose == kClimbing) {
                    // From a ladder the acorn drops straight down.
                    acorndir[slot] = 5;
                    a.Left = brisko.Width / 4 + brisko.Left;
                    a.Left = Floor100(a.Left);
                }
                a.Visible = true;
                acornframe[slot] = 1;
                counter = 6;  // one acorn per key
                txtnuts.Text = WritePlain(ToWide(ReadLenient(txtnuts.Text) - 1));
            }
        }
    }
}

void frmBrisko::clicker_LostFocus() {
    // During play the keys must keep arriving here.
    if (!cmdgo.Visible) clicker.SetFocus();
}

}  // namespace brisko
