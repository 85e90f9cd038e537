// The spiked bunnies and, on the last level, the boss. A bunny keeps no state
// of its own: which of its three costumes is visible says whether it walks
// left, walks right or lies dead. Contacts are settled in EnemyCheck.
#include "game/costumes.h"
#include "game/frmBrisko.h"
#include "terrain/contact.h"

namespace brisko {

namespace {

constexpr i16 kBunnyStep = 50;

// Where the boss turns, and where it launches each flying bunny on its way down.
constexpr float kBossHighest = 100, kBossLowest = 3100;
struct Launch {
    float bossTop;
    int bunny;
    float top;
};
constexpr Launch kLaunches[] = {{100, 0, 2400}, {1500, 1, 3800}, {3000, 2, 5500}};

}  // namespace

void frmBrisko::tmrbunnys_Timer() {
    for (int i = 0; i <= bunnysmax; ++i) {
        const auto n = static_cast<i16>(i);

        // One step. On the boss level walking bunnies take no sideways step,
        // and dead ones do not even fall.
        if (bunnysleft[i].Visible) Movebunnys(n, bunnys[0].Visible ? kBunnyStayLeft : kBunnyLeft, kBunnyStep);
        if (bunnysright[i].Visible) Movebunnys(n, bunnys[0].Visible ? kBunnyStay : kBunnyRight, kBunnyStep);
        if (bunnysdead[i].Visible && !bunnys[0].Visible) Movebunnys(n, kBunnyStay, 0);

        // The boss steps in every pass of the loop, so it makes five steps of
        // 50 per tick and looks at its turning and launch heights before each.
        StepBoss();

        FollowHitBox(bunnys[i], {&bunnysleft[i], &bunnysright[i], &bunnysdead[i]});
        // The boss shows its own picture; its small costumes only carry its
        // direction and stay out of sight.
        if (bunnys[i].Visible) {
            bunnysright[i].Left = -5000;
            bunnysleft[i].Left = -5000;
        }

        // Turn, but a dead bunny stays dead.
        bunnysTurn(n, kBunnyLeft);
        bunnysTurn(n, kBunnyRight);
        if (bunnysdead[i].Visible) {
            bunnysleft[i].Visible = false;
            bunnysright[i].Visible = false;
        }
    }
}

// The boss goes up and down between its turning heights; on the way down it
// launches a flying bunny at each launch height.
void frmBrisko::StepBoss() {
    SceneObject& boss = bunnys[0];
    if (boss.Top == kBossHighest && boss.Visible) {
        bunnysright[0].Visible = true;
        bunnysleft[0].Visible = false;
    }
    if (boss.Top == kBossLowest && boss.Visible) {
        bunnysright[0].Visible = false;
        bunnysleft[0].Visible = true;
    }
    for (const Launch& l : kLaunches) {
        if (boss.Top == l.bossTop && boss.Visible && bunnysright[0].Visible) {
            bunnyz[l.bunny].Left = 5600;
            bunnyz[l.bunny].Top = l.top;
            bunnyzdead[l.bunny].Visible = false;
            bunnyzleft[l.bunny].Visible = true;
        }
    }
    if (boss.Visible && bunnysleft[0].Visible) boss.Top = boss.Top - 50.0f;
    if (boss.Visible && bunnysright[0].Visible) boss.Top = boss.Top + 50.0f;
}

void frmBrisko::Movebunnys(i16 num, i16 direction, i16 distance) {
    if (num < 0 || num >= bunnys.size()) return;  // no such bunny: nothing to move
    SceneObject& b = bunnys[num];

    // Held up only by a platform whose top is exactly at the bunny's feet and
    // which overlaps it sideways; ladders, lava and other bunnies hold nobody.
    const bool supported = StandsOnPlatform(b);

    // A hidden hit box with nothing under it falls and does nothing else; the
    // boss (a shown hit box) never falls.
    if (!supported && !b.Visible) {
        b.Top = b.Top + 50.0f;
        return;
    }
    StepBunny(b, direction, distance);
}

// The sideways step of either kind of bunny; any other code takes none.
void frmBrisko::StepBunny(SceneObject& b, i16 direction, i16 distance) {
    if (direction == kBunnyLeft) b.Left = b.Left - static_cast<float>(distance);
    if (direction == kBunnyRight) b.Left = b.Left + static_cast<float>(distance);
}

// A wall on the bunny's side, or the end of the platform underfoot, turns it.
void frmBrisko::bunnysTurn(i16 num, i16 direction) {
    if (num < 0 || num >= bunnys.size()) return;
    SceneObject& b = bunnys[num];
    for (int j = 0; j <= platmax; ++j) {
        const SceneObject& p = plat[j];
        if (direction == kBunnyLeft && (contact::WallOnLeft(p, b) || contact::AtLeftEnd(p, b))) {
            bunnysright[num].Visible = true;
            bunnysleft[num].Visible = false;
        }
        if (direction == kBunnyRight && (contact::WallOnRight(p, b) || contact::AtRightEnd(p, b))) {
            bunnysright[num].Visible = false;
            bunnysleft[num].Visible = true;
        }
    }
}

}  // namespace brisko
