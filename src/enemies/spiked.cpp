// The spiked bunnies and, on the last level, the boss. A bunny keeps no state
// of its own: which of its three costumes is visible says whether it walks
// left, walks right or lies dead. Contacts are settled in EnemyCheck.
#include "game/frmBrisko.h"

namespace brisko {

void frmBrisko::tmrbunnys_Timer() {
    for (int i = 0; i <= bunnysmax; ++i) {
        const auto n = static_cast<i16>(i);

        // 1-3: one step. On the boss level walking bunnies take no sideways
        // step (codes 3 and 1), and dead ones do not even fall.
        if (bunnysleft[i].Visible) Movebunnys(n, bunnys[0].Visible ? 3 : 4, 50);
        if (bunnysright[i].Visible) Movebunnys(n, bunnys[0].Visible ? 1 : 2, 50);
        if (bunnysdead[i].Visible && !bunnys[0].Visible) Movebunnys(n, 1, 0);

        // 4: the boss. This runs in every pass of the loop, so the boss makes
        // five steps of 50 per tick and looks at its turning and launch
        // heights before each one.
        if (bunnys[0].Top == 100.0f && bunnys[0].Visible) {
            bunnysright[0].Visible = true;
            bunnysleft[0].Visible = false;
        }
        if (bunnys[0].Top == 3100.0f && bunnys[0].Visible) {
            bunnysright[0].Visible = false;
            bunnysleft[0].Visible = true;
        }
        struct Launch {
            float bossTop;
            int bunny;
            float top;
        };
        static constexpr Launch kLaunches[] = {{100, 0, 2400}, {1500, 1, 3800}, {3000, 2, 5500}};
        for (const Launch& l : kLaunches) {
            if (bunnys[0].Top == l.bossTop && bunnys[0].Visible && bunnysright[0].Visible) {
                bunnyz[l.bunny].Left = 5600;
                bunnyz[l.bunny].Top = l.top;
                bunnyzdead[l.bunny].Visible = false;
                bunnyzleft[l.bunny].Visible = true;
            }
        }
        if (bunnys[0].Visible && bunnysleft[0].Visible) bunnys[0].Top = bunnys[0].Top - 50.0f;
        if (bunnys[0].Visible && bunnysright[0].Visible) bunnys[0].Top = bunnys[0].Top + 50.0f;

        // 5: the costumes follow the hit box.
        for (SceneObject* c : {&bunnysleft[i], &bunnysright[i], &bunnysdead[i]}) {
            c->Top = bunnys[i].Top;
            c->Left = bunnys[i].Left;
        }
        // 6: the boss shows its own picture; its small costumes only carry
        // its direction and stay out of sight.
        if (bunnys[i].Visible) {
            bunnysright[i].Left = -5000;
            bunnysleft[i].Left = -5000;
        }

        // 7-8: turn, but a dead bunny stays dead.
        bunnysTurn(n, 4);
        bunnysTurn(n, 2);
        if (bunnysdead[i].Visible) {
            bunnysleft[i].Visible = false;
            bunnysright[i].Visible = false;
        }
    }
}

void frmBrisko::Movebunnys(i16 num, i16 direction, i16 distance) {
    if (num < 0 || num >= bunnys.size()) return;  // no such bunny: nothing to move
    SceneObject& b = bunnys[num];

    // Held up only by a platform whose top is exactly at the bunny's feet and
    // which overlaps it sideways; ladders, lava and other bunnies hold nobody.
    bool supported = false;
    for (int j = 0; j <= platmax; ++j) {
        const SceneObject& p = plat[j];
        const float top = p.Top - b.Height;
        const float right = p.Left + p.Width;
        const float left = p.Left - b.Width;
        if (top == b.Top && right > b.Left && left < b.Left) supported = true;
    }

    // A hidden hit box with nothing under it falls and does nothing else; the
    // boss (a shown hit box) never falls.
    if (!supported && !b.Visible) {
        b.Top = b.Top + 50.0f;
        return;
    }
    if (direction == 4) b.Left = b.Left - static_cast<float>(distance);
    if (direction == 2) b.Left = b.Left + static_cast<float>(distance);
}

void frmBrisko::bunnysTurn(i16 num, i16 direction) {
    if (num < 0 || num >= bunnys.size()) return;
    SceneObject& b = bunnys[num];
    for (int j = 0; j <= platmax; ++j) {
        const SceneObject& p = plat[j];
        const float pRight = p.Left + p.Width;
        const float pBottom = p.Top + p.Height;
        const float standTop = p.Top - b.Height;
        if (direction == 4) {
            // A wall on the left, or the left end of the platform underfoot.
            if (pRight == b.Left && pBottom > b.Top && standTop < b.Top) {
                bunnysright[num].Visible = true;
                bunnysleft[num].Visible = false;
            }
            if (standTop == b.Top && b.Left == p.Left) {
                bunnysright[num].Visible = true;
                bunnysleft[num].Visible = false;
            }
        }
        if (direction == 2) {
            // A wall on the right, or the right end of the platform underfoot.
            const float wallLeft = p.Left - b.Width;
            const float endLeft = pRight - b.Width;
            if (wallLeft == b.Left && pBottom > b.Top && standTop < b.Top) {
                bunnysright[num].Visible = false;
                bunnysleft[num].Visible = true;
            }
            if (standTop == b.Top && endLeft == b.Left) {
                bunnysright[num].Visible = false;
                bunnysleft[num].Visible = true;
            }
        }
    }
}

}  // namespace brisko
