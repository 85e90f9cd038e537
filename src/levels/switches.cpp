// What touching a switch does. switch(0), the golden-acorn NEXT sign, ends
// the level; the green switches 1..3 each rearrange their level in a way of
// their own, one small routine per level below. A switch that has done its
// work is thrown: moved far off-screen and hidden. The next layout of the
// level puts every switch back.
#include <cstdint>
#include <optional>

#include "game/cues.h"
#include "game/frmBrisko.h"
#include "game/readout.h"
#include "levels/tables.h"

namespace brisko {

namespace {

void Throw(frmBrisko& f, int n) {
    SceneObject& s = f.switch_[n];
    const bool shown = s.Visible;
    s.Top = -9000;
    s.Left = -9000;
    s.Visible = false;
    if (shown) f.host.Cue(cue::kSwitch);
}

void Place(SceneObject& o, float top, float left) {
    o.Top = top;
    o.Left = left;
}

// The score as a whole number. The game writes nothing but numbers there; a
// text that is no number counts as no score at all.
std::int64_t ScoreOf(const SceneObject& txtScore) { return ToWide(ReadStrictOr(txtScore.Text, 0)); }

// Switch 1 gives 500 points.
void Level1(frmBrisko& f, i16 n) {
    if (n == 1) {
        Throw(f, 1);
        const std::string plain = WritePlain(ScoreOf(f.txtScore) + 500);
        f.txtScore.Text = WriteSigned(ToWide(ReadLenient(plain)));
    }
}

// Switch 1 lowers a platform and brings a bunny onto it.
void Level2(frmBrisko& f, i16 n) {
    if (n == 1) {
        Throw(f, 1);
        Place(f.plat[5], 3300, 3400);
        Place(f.bunnys[1], 2700, 4000);
    }
}

// Switch 1 takes away the platforms over the lava and the lava itself; the two
// spiked bunnies grow wings where they stand, one comes back below, the other
// is gone.
void Level3(frmBrisko& f, i16 n) {
    if (n == 1) {
        Throw(f, 1);
        Place(f.plat[8], -5000, -5000);
        Place(f.plat[9], -5000, -5000);
        Place(f.mad[0], -9000, -9000);
        const float top0 = f.bunnys[0].Top, left0 = f.bunnys[0].Left;
        const float top1 = f.bunnys[1].Top, left1 = f.bunnys[1].Left;
        Place(f.bunnyz[0], top0, left0);
        Place(f.bunnyz[1], top1, left1);
        Place(f.bunnys[0], 4900, 4500);
        Place(f.bunnys[1], -8000, -8000);
        f.bunnysleft[1].Visible = true;
        f.bunnysright[1].Visible = false;
        f.bunnysdead[1].Visible = false;
    }
}

// Two switches that both reshape the walls.
void Level4(frmBrisko& f, i16 n) {
    if (n == 1) {
        Throw(f, 1);
        f.plat[9].Height = 4000;
        f.plat[8].Top = -6000;
    } else if (n == 2) {
        Throw(f, 2);
        f.plat[7].Width = 1000;
        f.plat[9].Height = 4000;
    }
}

// Switch 1 grows two walls; switch 2 rebuilds the right side with a ladder
// and a flying bunny; switch 3 carries Brisko away.
void Level5(frmBrisko& f, i16 n) {
    if (n == 1) {
        Throw(f, 1);
        f.plat[5].Height = 5500;
        f.plat[6].Height = 5500;
    } else if (n == 2) {
        Throw(f, 2);
        Place(f.bunnyz[2], 5100, 7700);
        f.bunnys[2].Left = -4000;
        Place(f.lad[1], 100, 5900);
        f.lad[1].Width = 1100;
        f.lad[1].Height = 4800;
        f.plat[7].Top = 100;
        f.plat[7].Height = 6500;
        f.plat[8].Top = 1000;
        f.plat[8].Height = 3800;
    } else if (n == 3) {
        Throw(f, 3);
        Place(f.brisko, 4700, 400);
    }
}

// Switch 1 is deadly until switch 3 has been thrown; then it pays and refills.
void Level6(frmBrisko& f, i16 n) {
    if (n == 1) {
        if (f.switch_[3].Visible) {
            f.Death();
        } else {
            Throw(f, 1);
            f.txtScore.Text = WritePlain(ScoreOf(f.txtScore) + 1000);
            f.txtnuts.Text = "69";
        }
    } else if (n == 2) {
        Throw(f, 2);
        Place(f.plat[10], -7700, -7700);
    } else if (n == 3) {
        Throw(f, 3);
        Place(f.switch_[0], 200, 8100);
        f.plat[4].Left = 3300;
    }
}

// Switch 1 is a toggle: it and the wall swap between two places.
void Level7(frmBrisko& f, i16 n) {
    if (n == 1) {
        f.host.Cue(cue::kSwitch);
        if (f.switch_[1].Left == 1300.0f) {
            f.switch_[1].Left = 3000;
            f.plat[5].Top = 2500;
        } else {
            f.switch_[1].Left = 1300;
            f.plat[5].Top = 0;
        }
    } else if (n == 2) {
        Throw(f, 2);
        f.plat[5].Left = -4000;
    }
}

// Switch 1 refills and lays two new ladders; switch 2 moves the NEXT sign;
// switch 3 clears most of the level away.
void Level8(frmBrisko& f, i16 n) {
    if (n == 1) {
        Throw(f, 1);
        f.plat[10].Left = -5000;
        f.txtnuts.Text = "69";
        Place(f.lad[0], 2100, 1500);
        f.lad[0].Width = 800;
        f.lad[0].Height = 1900;
        Place(f.lad[1], 1200, 7200);
        f.lad[1].Width = 800;
        f.lad[1].Height = 3300;
    } else if (n == 2) {
        Throw(f, 2);
        Place(f.switch_[0], 360, 7900);
    } else if (n == 3) {
        Throw(f, 3);
        f.plat[5].Height = 5800;
        for (SceneObject* o : {&f.plat[8], &f.plat[7], &f.plat[6], &f.plat[9], &f.plat[4], &f.lad[0], &f.lad[1]})
            o->Left = -6000;
    }
}

// Switch 1 lays a step; switch 2 refills.
void Level9(frmBrisko& f, i16 n) {
    if (n == 1) {
        Throw(f, 1);
        Place(f.plat[7], 4900, 3800);
        f.plat[7].Width = 1000;
        f.plat[7].Height = 200;
    } else if (n == 2) {
        Throw(f, 2);
        f.txtnuts.Text = "99";
    }
}

// The three switches have to be thrown in the order 2, 1, 3; a wrong touch of
// 1 or 3 puts all three back, and 2 out of turn does nothing. The last one
// pays in nuts.
void ResetOrderPuzzle(frmBrisko& f) {
    if (!f.switch_[1].Visible || !f.switch_[2].Visible || !f.switch_[3].Visible) f.host.Cue(cue::kSwitch);
    for (int n = 1; n <= 3; ++n) {
        static constexpr float kLeft[] = {0, 1400, 3400, 5700};
        Place(f.switch_[n], 1900, kLeft[n]);
        f.switch_[n].Visible = true;
    }
}

void Level10(frmBrisko& f, i16 n) {
    if (n == 1) {
        if (f.switch_[3].Visible && !f.switch_[2].Visible) {
            Throw(f, 1);
        } else {
            ResetOrderPuzzle(f);
        }
    } else if (n == 2) {
        if (f.switch_[1].Visible && f.switch_[3].Visible) Throw(f, 2);
    } else if (n == 3) {
        if (!f.switch_[2].Visible && !f.switch_[1].Visible) {
            Throw(f, 3);
            f.txtnuts.Text = "69";
        } else {
            ResetOrderPuzzle(f);
        }
    }
}

// Switch 1 refills.
void Level11(frmBrisko& f, i16 n) {
    if (n == 1) {
        Throw(f, 1);
        f.txtnuts.Text = "99";
    }
}

// The boss level: switch 1 is a refill that never wears out.
void Level12(frmBrisko& f, i16 n) {
    if (n != 1) return;
    if (f.txtnuts.Text != "5") f.host.Cue(cue::kSwitch);
    f.txtnuts.Text = "5";
}

using Puzzle = void (*)(frmBrisko&, i16 nswitch);

// The puzzle of each level, by its number.
constexpr Puzzle kPuzzles[levels::kLastLevel + 1] = {
    nullptr, Level1, Level2, Level3, Level4, Level5, Level6, Level7, Level8, Level9, Level10, Level11, Level12,
};

}  // namespace

void frmBrisko::Switches(const i16& nswitch, std::string level) {
    if (nswitch == 0) {
        // The goal: the level bonus, the next level (laid out inside the
        // write) and the interlude.
        const double finished = ReadLenient(txtLevel.Text);
        const double score = ReadLenient(txtScore.Text);
        txtScore.Text = WriteSigned(ToWide(finished * 1000.0 + score));
        txtLevel.Text = WriteSigned(ToWide(ReadLenient(txtLevel.Text)) + 1);
        delay();
        host.Cue(cue::kGoal);
        return;
    }
    // The level as the caller saw it, compared by value: "3" and " 3" are
    // both level 3, and a text that is no number is no level at all.
    const std::optional<double> lv = ReadStrict(level);
    for (int n = levels::kFirstLevel; n <= levels::kLastLevel; ++n)
        if (lv.has_value() && *lv == n) kPuzzles[n](*this, nswitch);
}

}  // namespace brisko
