// What touching a switch does. switch(0), the golden-acorn NEXT sign, ends
// the level; the green switches 1..3 each rearrange their level in a way of
// their own. A switch that has done its work is thrown: moved far off-screen
// and hidden. The next layout of the level puts every switch back.
#include <cstdint>
#include <optional>

#include "game/frmBrisko.h"
#include "game/readout.h"

namespace brisko {

namespace {

void Throw(SceneObject& s) {
    s.Top = -9000;
    s.Left = -9000;
    s.Visible = false;
}

void Place(SceneObject& o, float top, float left) {
    o.Top = top;
    o.Left = left;
}

// Level 10's switches have to be thrown in the order 2, 1, 3; a wrong touch
// puts all three back.
void ResetOrderPuzzle(frmBrisko& f) {
    for (int n = 1; n <= 3; ++n) {
        static constexpr float kLeft[] = {0, 1400, 3400, 5700};
        Place(f.switch_[n], 1900, kLeft[n]);
        f.switch_[n].Visible = true;
    }
}

// The score as a whole number. The game writes nothing but numbers there; a
// text that is not one counts as no score at all.
std::int64_t ScoreOf(const SceneObject& txtScore) { return ToWide(ReadStrictOr(txtScore.Text, 0)); }

}  // namespace

void frmBrisko::Switches(const i16& nswitch, std::string level) {
    // The level as the caller saw it, compared by value: "3" and " 3" are
    // both level 3, and a text that is no number is no level at all.
    const std::optional<double> lv = ReadStrict(level);
    const auto on = [&lv](int n) { return lv.has_value() && *lv == n; };

    if (nswitch == 0) {
        // The goal: the level bonus, the next level (laid out inside the
        // write) and the interlude.
        const double finished = ReadLenient(txtLevel.Text);
        const double score = ReadLenient(txtScore.Text);
        txtScore.Text = WriteSigned(ToWide(finished * 1000.0 + score));
        txtLevel.Text = WriteSigned(ToWide(ReadLenient(txtLevel.Text)) + 1);
        delay();
    }

    if (nswitch == 1) {
        if (on(1)) {
            Throw(switch_[1]);
            const std::string plain = WritePlain(ScoreOf(txtScore) + 500);
            txtScore.Text = WriteSigned(ToWide(ReadLenient(plain)));
        } else if (on(2)) {
            Throw(switch_[1]);
            Place(plat[5], 3300, 3400);
            Place(bunnys[1], 2700, 4000);
        } else if (on(3)) {
            // The two spiked bunnies grow wings where they stand; one of them
            // comes back below, the other is gone.
            Throw(switch_[1]);
            Place(plat[8], -5000, -5000);
            Place(plat[9], -5000, -5000);
            Place(mad[0], -9000, -9000);
            const float top0 = bunnys[0].Top, left0 = bunnys[0].Left;
            const float top1 = bunnys[1].Top, left1 = bunnys[1].Left;
            Place(bunnyz[0], top0, left0);
            Place(bunnyz[1], top1, left1);
            Place(bunnys[0], 4900, 4500);
            Place(bunnys[1], -8000, -8000);
            bunnysleft[1].Visible = true;
            bunnysright[1].Visible = false;
            bunnysdead[1].Visible = false;
        } else if (on(4)) {
            Throw(switch_[1]);
            plat[9].Height = 4000;
            plat[8].Top = -6000;
        } else if (on(5)) {
            Throw(switch_[1]);
            plat[5].Height = 5500;
            plat[6].Height = 5500;
        } else if (on(6)) {
            // Deadly until switch 3 has been thrown.
            if (switch_[3].Visible) {
                Death();
            } else {
                Throw(switch_[1]);
                txtScore.Text = WritePlain(ScoreOf(txtScore) + 1000);
                txtnuts.Text = "69";
            }
        } else if (on(7)) {
            // A toggle: the switch and the wall swap between two places.
            if (switch_[1].Left == 1300.0f) {
                switch_[1].Left = 3000;
                plat[5].Top = 2500;
            } else {
                switch_[1].Left = 1300;
                plat[5].Top = 0;
            }
        } else if (on(8)) {
            Throw(switch_[1]);
            plat[10].Left = -5000;
            txtnuts.Text = "69";
            Place(lad[0], 2100, 1500);
            lad[0].Width = 800;
            lad[0].Height = 1900;
            Place(lad[1], 1200, 7200);
            lad[1].Width = 800;
            lad[1].Height = 3300;
        } else if (on(9)) {
            Throw(switch_[1]);
            Place(plat[7], 4900, 3800);
            plat[7].Width = 1000;
            plat[7].Height = 200;
        } else if (on(10)) {
            if (switch_[3].Visible && !switch_[2].Visible) {
                Throw(switch_[1]);
            } else {
                ResetOrderPuzzle(*this);
            }
        } else if (on(11)) {
            Throw(switch_[1]);
            txtnuts.Text = "99";
        } else if (on(12)) {
            txtnuts.Text = "5";  // a refill that never wears out
        }
    }

    if (nswitch == 2) {
        if (on(4)) {
            Throw(switch_[2]);
            plat[7].Width = 1000;
            plat[9].Height = 4000;
        } else if (on(5)) {
            Throw(switch_[2]);
            Place(bunnyz[2], 5100, 7700);
            bunnys[2].Left = -4000;
            Place(lad[1], 100, 5900);
            lad[1].Width = 1100;
            lad[1].Height = 4800;
            plat[7].Top = 100;
            plat[7].Height = 6500;
            plat[8].Top = 1000;
            plat[8].Height = 3800;
        } else if (on(6)) {
            Throw(switch_[2]);
            Place(plat[10], -7700, -7700);
        } else if (on(7)) {
            Throw(switch_[2]);
            plat[5].Left = -4000;
        } else if (on(8)) {
            Throw(switch_[2]);
            Place(switch_[0], 360, 7900);
        } else if (on(9)) {
            Throw(switch_[2]);
            txtnuts.Text = "99";
        } else if (on(10)) {
            // Switch 2 must come first; out of turn it does nothing.
            if (switch_[1].Visible && switch_[3].Visible) Throw(switch_[2]);
        }
    }

    if (nswitch == 3) {
        if (on(5)) {
            Throw(switch_[3]);
            Place(brisko, 4700, 400);
        } else if (on(6)) {
            Throw(switch_[3]);
            Place(switch_[0], 200, 8100);
            plat[4].Left = 3300;
        } else if (on(8)) {
            Throw(switch_[3]);
            plat[5].Height = 5800;
            for (SceneObject* o : {&plat[8], &plat[7], &plat[6], &plat[9], &plat[4], &lad[0], &lad[1]}) o->Left = -6000;
        } else if (on(10)) {
            if (!switch_[2].Visible && !switch_[1].Visible) {
                Throw(switch_[3]);
                txtnuts.Text = "69";
            } else {
                ResetOrderPuzzle(*this);
            }
        }
    }
}

}  // namespace brisko
