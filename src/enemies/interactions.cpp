// Once per movement tick, every contact between Brisko, the acorns, the
// bunnies, the switches, the lava, the platforms and the six-pack is found and
// settled, in eight passes that always run in the same order. Each
// consequence takes effect at once, so later tests see it.
#include "game/frmBrisko.h"
#include "game/readout.h"

namespace brisko {

namespace {

constexpr int kLastAcorn = 6;
constexpr float kSpentAcornTop = 9300;

// X overlaps Y: strict on all four sides, touching is not overlapping.
bool Overlaps(const SceneObject& x, const SceneObject& y) {
    const float bottom = y.Top + y.Height;
    const float above = y.Top - x.Height;
    const float right = y.Left + y.Width;
    const float before = y.Left - x.Width;
    return bottom > x.Top && above < x.Top && right > x.Left && before < x.Left;
}

// An acorn strikes a bunny when its Left lies within one acorn width of the
// bunny's Left and the two overlap vertically.
bool AcornStrikes(const SceneObject& bunny, const SceneObject& a) {
    const float before = bunny.Left - a.Width;
    const float after = a.Width + bunny.Left;
    const float above = bunny.Top - a.Height;
    const float bottom = bunny.Height + bunny.Top;
    return before < a.Left && after > a.Left && above < a.Top && bottom > a.Top;
}

// Brisko's Left within one Brisko width of the flying bunny's Left.
bool AlongsideFlyer(const SceneObject& z, const SceneObject& b) {
    const float before = z.Left - b.Width;
    const float after = b.Width + z.Left;
    return before < b.Left && after > b.Left;
}

void AddScore(SceneObject& txtScore, std::int64_t points) {
    txtScore.Text = WritePlain(ToWide(ReadStrictOr(txtScore.Text, 0)) + points);
}

}  // namespace

void frmBrisko::EnemyCheck() {
    const auto killSpiked = [this](int k) {
        bunnysleft[k].Visible = false;
        bunnysright[k].Visible = false;
        bunnysdead[k].Visible = true;
    };
    const auto killFlying = [this](int k) {
        bunnyzleft[k].Visible = false;
        bunnyzright[k].Visible = false;
        bunnyzfleft[k].Visible = false;
        bunnyzfright[k].Visible = false;
        bunnyzdead[k].Visible = true;
    };
    const auto spend = [this](int j) { acorn[j].Top = kSpentAcornTop; };

    // 1: switches Brisko touches, the NEXT sign among them, whatever his pose.
    // Throwing the NEXT sign lays out the next level before the call returns;
    // everything below then runs against that level.
    for (counter = 0; counter <= switchmax; ++counter)
        if (Overlaps(brisko, switch_[counter])) Switches(counter, txtLevel.Text);

    // 2: green switches hit by acorns. The acorn flies on and throws the
    // switch again on every tick it is still in it.
    for (int j = 0; j <= kLastAcorn; ++j)
        for (counter = 1; counter <= switchmax; ++counter)
            if (Overlaps(acorn[j], switch_[counter])) Switches(counter, txtLevel.Text);

    // 3: flying bunnies.
    for (counter = 0; counter <= bunnyzmax; ++counter) {
        SceneObject& z = bunnyz[counter];
        const auto alive = [&] { return !bunnyzdead[counter].Visible; };

        // Brisko's feet more than 50 twips below the bunny's top: he is hit.
        const float margin = z.Top - brisko.Height + 50.0f;
        const float zBottom = z.Height + z.Top;
        if (AlongsideFlyer(z, brisko) && margin < brisko.Top && zBottom > brisko.Top && alive()) Death();

        // His feet exactly on its top: it is squashed (not by a dead Brisko).
        const float standTop = z.Top - brisko.Height;
        if (pose != kDead && alive() && AlongsideFlyer(z, brisko) && standTop == brisko.Top) {
            killFlying(counter);
            AddScore(txtScore, 200);
        }

        for (int j = 0; j <= madmax; ++j)
            if (alive() && Overlaps(z, mad[j])) killFlying(counter);

        for (int j = 0; j <= kLastAcorn; ++j) {
            AcornWallCheck(static_cast<i16>(j));  // no hits through a wall
            if (AcornStrikes(z, acorn[j]) && alive()) {
                killFlying(counter);
                AddScore(txtScore, 69);
                spend(j);
            }
        }
    }

    // 4: spiked bunnies and the boss.
    for (counter = 0; counter <= bunnysmax; ++counter) {
        SceneObject& s = bunnys[counter];
        const auto alive = [&] { return !bunnysdead[counter].Visible; };

        if (alive() && Overlaps(brisko, s)) Death();

        for (int j = 0; j <= madmax; ++j)
            if (alive() && Overlaps(s, mad[j])) killSpiked(counter);

        for (int j = 0; j <= kLastAcorn; ++j) {
            AcornWallCheck(static_cast<i16>(j));
            SceneObject& a = acorn[j];

            // Acorns pass through the boss's hit box.
            if (AcornStrikes(s, a) && alive() && !bunnys[0].Visible) {
                killSpiked(counter);
                AddScore(txtScore, 69);
                spend(j);
            }

            // The boss's weak spot: one acorn with its top-left corner inside.
            SceneObject& boss = bunnys[0];
            const float spotRight = boss.Left + 1500.0f;
            const float spotLeft = boss.Left + 1100.0f;
            const float spotBottom = boss.Top + 2500.0f;
            const float spotTop = boss.Top + 2100.0f;
            if (!blood.Visible && boss.Visible && spotRight > a.Left && spotLeft < a.Left && spotBottom > a.Top &&
                spotTop < a.Top) {
                AddScore(txtScore, 6900);
                spend(j);
                tmrbunnys.setEnabled(false);  // the boss freezes where it was hit
                blood.Top = boss.Top + 1960.0f;
                blood.Left = boss.Left + 960.0f;
                blood.Visible = true;
                switch_[1].Left = -6000;
                sixpack.Visible = true;
                sixpack.Top = 600;
                sixpack.Left = 1700;
                for (int k = 0; k <= 2; ++k) bunnyz[k].Left = -5000;
            }
        }
    }

    // 5: lava.
    for (counter = 0; counter <= madmax; ++counter)
        if (Overlaps(brisko, mad[counter])) Death();

    // 6: inside a platform, which only a ladder allows.
    for (counter = 0; counter <= platmax; ++counter) {
        const bool atLadder = ladcheck() != 0;
        if (Overlaps(brisko, plat[counter]) && !atLadder) Death();
    }

    // 7: platforms crush the bunnies inside them, dead or alive, for no points.
    for (counter = 0; counter <= platmax; ++counter) {
        for (int j = 0; j <= bunnysmax; ++j)
            if (Overlaps(bunnys[j], plat[counter])) killSpiked(j);
        for (int j = 0; j <= bunnyzmax; ++j)
            if (Overlaps(bunnyz[j], plat[counter])) killFlying(j);
    }

    // 8: the six-pack ends the game and starts the victory pictures.
    if (Overlaps(brisko, sixpack)) {
        txtLevel.Text = WriteSigned(ToWide(ReadLenient(txtLevel.Text)) + 1);
        delay();
        end1.Visible = true;
        end2.Visible = false;
        end3.Visible = false;
    }
}

}  // namespace brisko
