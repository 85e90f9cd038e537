// Brisko's one way of moving, and the 100-twip lattice everything stands on.
#include "game/frmBrisko.h"
#include "player/lattice.h"

namespace brisko {

// Moves only the hit box and makes no terrain test of its own; any wall or ladder check belongs to
// the caller. A direction other than the four leaves Brisko where he was.
void frmBrisko::movebrisko(i16 direction, i16 distance) {
    if (direction == kUp) brisko.Top = brisko.Top - distance;
    if (direction == kRight) brisko.Left = brisko.Left + distance;
    if (direction == kDown) brisko.Top = brisko.Top + distance;
    if (direction == kLeft) brisko.Left = brisko.Left - distance;
}

namespace {

// Each property is floored to the lattice, never rounded up. Left 1250 becomes 1200 and Width 950
// becomes 900, while a negative Left of −50 becomes −100.
void FloorToLattice(SceneObject& o) {
    o.Width = Floor100(o.Width);
    o.Height = Floor100(o.Height);
    o.Top = Floor100(o.Top);
    o.Left = Floor100(o.Left);
}

}  // namespace

// The bounds are inclusive, so each *max is the last index of its family rather than a count. plat
// includes the frame, plat(0..3).
void frmBrisko::Roundoff() {
    FloorToLattice(brisko);
    for (roundtemp = 0; roundtemp <= platmax; ++roundtemp) FloorToLattice(plat[roundtemp]);
    for (roundtemp = 0; roundtemp <= ladmax; ++roundtemp) FloorToLattice(lad[roundtemp]);
    for (roundtemp = 0; roundtemp <= bunnyzmax; ++roundtemp) FloorToLattice(bunnyz[roundtemp]);
    for (roundtemp = 0; roundtemp <= bunnysmax; ++roundtemp) FloorToLattice(bunnys[roundtemp]);
    for (roundtemp = 0; roundtemp <= madmax; ++roundtemp) FloorToLattice(mad[roundtemp]);
}

}  // namespace brisko
