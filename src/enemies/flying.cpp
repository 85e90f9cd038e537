// The flying bunnies. They walk like the spiked ones but never fall while
// alive: off a platform they spread their wings and fly on at the same height
// until a wall turns them. The visible costumes are their whole state.
#include "game/frmBrisko.h"

namespace brisko {

void frmBrisko::tmrbunnyz_Timer() {
    for (int i = 0; i <= bunnyzmax; ++i) {
        const auto n = static_cast<i16>(i);

        // On the boss level they fly left four times as fast.
        if (bunnyzleft[i].Visible) MoveBunnyz(n, 4, bunnys[0].Visible ? 200 : 50);
        if (bunnyzright[i].Visible) MoveBunnyz(n, 2, 50);
        if (bunnyzdead[i].Visible) MoveBunnyz(n, 1, 0);

        for (SceneObject* c : {&bunnyzleft[i], &bunnyzright[i], &bunnyzfleft[i], &bunnyzfright[i], &bunnyzdead[i]}) {
            c->Top = bunnyz[i].Top;
            c->Left = bunnyz[i].Left;
        }

        bunnyzTurn(n, 4);
        bunnyzTurn(n, 2);
        if (bunnyzdead[i].Visible) {
            bunnyzleft[i].Visible = false;
            bunnyzright[i].Visible = false;
        }
    }
}

void frmBrisko::MoveBunnyz(i16 num, i16 direction, i16 distance) {
    if (num < 0 || num >= bunnyz.size()) return;  // no such bunny: nothing to move
    SceneObject& z = bunnyz[num];

    bool supported = false;
    for (int j = 0; j <= platmax; ++j) {
        const SceneObject& p = plat[j];
        const float top = p.Top - z.Height;
        const float right = p.Left + p.Width;
        const float left = p.Left - z.Width;
        if (top == z.Top && right > z.Left && left < z.Left) supported = true;
    }

    // The wings follow the ground under the bunny before it steps.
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

    if (direction == 4) z.Left = z.Left - static_cast<float>(distance);
    if (direction == 2) z.Left = z.Left + static_cast<float>(distance);
}

void frmBrisko::bunnyzTurn(i16 num, i16 direction) {
    if (num < 0 || num >= bunnyz.size()) return;
    SceneObject& z = bunnyz[num];
    for (int j = 0; j <= platmax; ++j) {
        const SceneObject& p = plat[j];
        const float pRight = p.Left + p.Width;
        const float pBottom = p.Top + p.Height;
        const float standTop = p.Top - z.Height;
        const float wallLeft = p.Left - z.Width;
        // Only walls turn a flying bunny; a turn always folds the wings.
        if (direction == 4 && pRight == z.Left && pBottom > z.Top && standTop < z.Top) {
            bunnyzright[num].Visible = true;
            bunnyzleft[num].Visible = false;
            bunnyzfleft[num].Visible = false;
            bunnyzfright[num].Visible = false;
        }
        if (direction == 2 && wallLeft == z.Left && pBottom > z.Top && standTop < z.Top) {
            bunnyzright[num].Visible = false;
            bunnyzleft[num].Visible = true;
            bunnyzfleft[num].Visible = false;
            bunnyzfright[num].Visible = false;
        }
    }
}

}  // namespace brisko
