// The flying bunnies. They walk like the spiked ones but never fall while
// alive: off a platform they spread their wings and fly on at the same height
// until a wall turns them. The visible costumes are their whole state.
#include "game/costumes.h"
#include "game/frmBrisko.h"
#include "terrain/contact.h"

namespace brisko {

namespace {

constexpr i16 kBunnyStep = 50;
constexpr i16 kBossLevelStep = 200;  // on the boss level they fly left four times as fast

}  // namespace

void frmBrisko::tmrbunnyz_Timer() {
    for (int i = 0; i <= bunnyzmax; ++i) {
        const auto n = static_cast<i16>(i);

        if (bunnyzleft[i].Visible) MoveBunnyz(n, kBunnyLeft, bunnys[0].Visible ? kBossLevelStep : kBunnyStep);
        if (bunnyzright[i].Visible) MoveBunnyz(n, kBunnyRight, kBunnyStep);
        if (bunnyzdead[i].Visible) MoveBunnyz(n, kBunnyStay, 0);

        FollowHitBox(bunnyz[i], {&bunnyzleft[i], &bunnyzright[i], &bunnyzfleft[i], &bunnyzfright[i], &bunnyzdead[i]});

        bunnyzTurn(n, kBunnyLeft);
        bunnyzTurn(n, kBunnyRight);
        if (bunnyzdead[i].Visible) {
            bunnyzleft[i].Visible = false;
            bunnyzright[i].Visible = false;
        }
    }
}

void frmBrisko::MoveBunnyz(i16 num, i16 direction, i16 distance) {
    if (num < 0 || num >= bunnyz.size()) return;  // no such bunny: nothing to move
    SceneObject& z = bunnyz[num];

    const bool supported = StandsOnPlatform(z);

    // The wings follow the ground under the bunny before it steps; a dead
    // one with nothing under it falls.
    if (!supported) {
        if (bunnyzleft[num].Visible) bunnyzfleft[num].Visible = true;
        if (bunnyzright[num].Visible) bunnyzfright[num].Visible = true;
        if (bunnyzdead[num].Visible) z.Top = z.Top + 100.0f;
    } else {
        if (bunnyzfleft[num].Visible) {
            bunnyzleft[num].Visible = true;
            bunnyzfleft[num].Visible = false;
        }
        if (bunnyzfright[num].Visible) {
            bunnyzright[num].Visible = true;
            bunnyzfright[num].Visible = false;
        }
    }

    StepBunny(z, direction, distance);
}

// Only walls turn a flying bunny; a turn always folds the wings.
void frmBrisko::bunnyzTurn(i16 num, i16 direction) {
    if (num < 0 || num >= bunnyz.size()) return;
    SceneObject& z = bunnyz[num];
    for (int j = 0; j <= platmax; ++j) {
        const SceneObject& p = plat[j];
        const bool turnRight = direction == kBunnyLeft && contact::WallOnLeft(p, z);
        const bool turnLeft = direction == kBunnyRight && contact::WallOnRight(p, z);
        if (turnRight || turnLeft) {
            bunnyzright[num].Visible = turnRight;
            bunnyzleft[num].Visible = turnLeft;
            bunnyzfleft[num].Visible = false;
            bunnyzfright[num].Visible = false;
        }
    }
}

}  // namespace brisko
