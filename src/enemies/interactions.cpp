// Once per movement tick, every contact between Brisko, the acorns, the
// bunnies, the switches, the lava, the platforms and the six-pack is found and
// settled, in eight passes that always run in the same order. Each
// consequence takes effect at once, so later tests see it.
#include "game/cues.h"
#include "game/frmBrisko.h"
#include "game/readout.h"
#include "terrain/contact.h"

namespace brisko {

using contact::AcornStrikes;
using contact::Alongside;
using contact::Overlaps;

namespace {

constexpr int kLastAcorn = 6;
constexpr float kSpentAcornTop = 9300;

// The boss's weak spot, from its top-left corner: an acorn whose top-left
// corner lies strictly inside kills it.
constexpr float kSpotLeft = 1100, kSpotRight = 1500, kSpotTop = 2100, kSpotBottom = 2500;

void AddScore(SceneObject& txtScore, std::int64_t points) {
    txtScore.Text = WritePlain(ToWide(ReadStrictOr(txtScore.Text, 0)) + points);
}

}  // namespace

void frmBrisko::EnemyCheck() {
    TouchSwitches();
    ShootSwitches();
    MeetFlyingBunnies();
    MeetSpikedBunnies();
    TouchLava();
    StuckInPlatform();
    CrushBunnies();
    TouchSixpack();
}

// 1: switches Brisko touches, the NEXT sign among them, whatever his pose.
// Throwing the NEXT sign lays out the next level before the call returns;
// every later pass then runs against that level.
void frmBrisko::TouchSwitches() {
    for (counter = 0; counter <= switchmax; ++counter)
        if (Overlaps(brisko, switch_[counter])) Switches(counter, txtLevel.Text);
}

// 2: green switches hit by acorns. The acorn flies on and throws the switch
// again on every tick it is still in it.
void frmBrisko::ShootSwitches() {
    for (int j = 0; j <= kLastAcorn; ++j)
        for (counter = 1; counter <= switchmax; ++counter)
            if (Overlaps(acorn[j], switch_[counter])) Switches(counter, txtLevel.Text);
}

// 3: flying bunnies: they hit Brisko, he squashes them from above, lava and
// acorns kill them.
void frmBrisko::MeetFlyingBunnies() {
    for (counter = 0; counter <= bunnyzmax; ++counter) {
        SceneObject& z = bunnyz[counter];
        const auto alive = [&] { return !bunnyzdead[counter].Visible; };

        // Brisko's feet more than 50 twips below the bunny's top: he is hit.
        const float margin = z.Top - brisko.Height + 50.0f;
        const float zBottom = z.Height + z.Top;
        if (Alongside(z, brisko) && margin < brisko.Top && zBottom > brisko.Top && alive()) Death();

        // His feet exactly on its top: it is squashed (not by a dead Brisko).
        const float standTop = z.Top - brisko.Height;
        if (pose != kDead && alive() && Alongside(z, brisko) && standTop == brisko.Top) {
            KillFlyingBunny(counter);
            AddScore(txtScore, 200);
            host.Cue(cue::kSquash);
        }

        for (int j = 0; j <= madmax; ++j)
            if (alive() && Overlaps(z, mad[j])) KillFlyingBunny(counter);

        for (int j = 0; j <= kLastAcorn; ++j) {
            AcornWallCheck(static_cast<i16>(j));  // no hits through a wall
            if (AcornStrikes(z, acorn[j]) && alive()) {
                KillFlyingBunny(counter);
                AddScore(txtScore, 69);
                SpendAcorn(j);
                host.Cue(cue::kStrike);
            }
        }
    }
}

// 4: spiked bunnies and the boss: they kill Brisko on contact, lava and
// acorns kill them, and one acorn in the weak spot ends the boss.
void frmBrisko::MeetSpikedBunnies() {
    for (counter = 0; counter <= bunnysmax; ++counter) {
        SceneObject& s = bunnys[counter];
        const auto alive = [&] { return !bunnysdead[counter].Visible; };

        if (alive() && Overlaps(brisko, s)) Death();

        for (int j = 0; j <= madmax; ++j)
            if (alive() && Overlaps(s, mad[j])) KillSpikedBunny(counter);

        for (int j = 0; j <= kLastAcorn; ++j) {
            AcornWallCheck(static_cast<i16>(j));
            // Acorns pass through the boss's hit box.
            if (AcornStrikes(s, acorn[j]) && alive() && !bunnys[0].Visible) {
                KillSpikedBunny(counter);
                AddScore(txtScore, 69);
                SpendAcorn(j);
                host.Cue(cue::kStrike);
            }
            HitBossWeakSpot(j);
        }
    }
}

// The boss freezes where it was hit, bleeds, lets its flying bunnies go and
// shows the six-pack.
void frmBrisko::HitBossWeakSpot(int j) {
    SceneObject& a = acorn[j];
    SceneObject& boss = bunnys[0];
    const float spotRight = boss.Left + kSpotRight;
    const float spotLeft = boss.Left + kSpotLeft;
    const float spotBottom = boss.Top + kSpotBottom;
    const float spotTop = boss.Top + kSpotTop;
    if (blood.Visible || !boss.Visible ||
        !(spotRight > a.Left && spotLeft < a.Left && spotBottom > a.Top && spotTop < a.Top))
        return;
    AddScore(txtScore, 6900);
    SpendAcorn(j);
    tmrbunnys.setEnabled(false);
    blood.Top = boss.Top + 1960.0f;
    blood.Left = boss.Left + 960.0f;
    blood.Visible = true;
    switch_[1].Left = -6000;
    sixpack.Visible = true;
    sixpack.Top = 600;
    sixpack.Left = 1700;
    for (int k = 0; k <= 2; ++k) bunnyz[k].Left = -5000;
    host.Cue(cue::kBossHit);
    host.Cue(cue::kBossFall);
}

// 5: lava.
void frmBrisko::TouchLava() {
    for (counter = 0; counter <= madmax; ++counter)
        if (Overlaps(brisko, mad[counter])) Death();
}

// 6: inside a platform, which only a ladder allows.
void frmBrisko::StuckInPlatform() {
    for (counter = 0; counter <= platmax; ++counter) {
        const bool atLadder = ladcheck() != 0;
        if (Overlaps(brisko, plat[counter]) && !atLadder) Death();
    }
}

// 7: platforms crush the bunnies inside them, dead or alive, for no points.
void frmBrisko::CrushBunnies() {
    for (counter = 0; counter <= platmax; ++counter) {
        for (int j = 0; j <= bunnysmax; ++j)
            if (Overlaps(bunnys[j], plat[counter])) KillSpikedBunny(j);
        for (int j = 0; j <= bunnyzmax; ++j)
            if (Overlaps(bunnyz[j], plat[counter])) KillFlyingBunny(j);
    }
}

// 8: the six-pack ends the game and starts the victory pictures.
void frmBrisko::TouchSixpack() {
    if (!Overlaps(brisko, sixpack)) return;
    txtLevel.Text = WriteSigned(ToWide(ReadLenient(txtLevel.Text)) + 1);
    delay();
    end1.Visible = true;
    end2.Visible = false;
    end3.Visible = false;
    host.Cue(cue::kSixpack);
    host.Cue(cue::kVictory1);
}

void frmBrisko::KillSpikedBunny(int k) {
    bunnysleft[k].Visible = false;
    bunnysright[k].Visible = false;
    bunnysdead[k].Visible = true;
}

void frmBrisko::KillFlyingBunny(int k) {
    bunnyzleft[k].Visible = false;
    bunnyzright[k].Visible = false;
    bunnyzfleft[k].Visible = false;
    bunnyzfright[k].Visible = false;
    bunnyzdead[k].Visible = true;
}

// A spent acorn goes below the play area, where it still counts as flying.
void frmBrisko::SpendAcorn(int j) { acorn[j].Top = kSpentAcornTop; }

}  // namespace brisko
