// Brisko's one way of moving, and the 100-twip lattice everything stands on.
#include <cmath>

#include "game/frmBrisko.h"

namespace brisko {

void frmBrisko::movebrisko(i16 direction, i16 distance) {
    if (direction == 1) brisko.Top = brisko.Top - distance;
    if (direction == 3) brisko.Left = brisko.Left + distance;
    if (direction == 5) brisko.Top = brisko.Top + distance;
    if (direction == 7) brisko.Left = brisko.Left - distance;
}

namespace {

void Floor100(forms::FloatProp& v) { v = static_cast<float>(std::floor(static_cast<double>(v) / 100.0) * 100.0); }

void Floor100(SceneObject& o) {
    Floor100(o.Width);
    Floor100(o.Height);
    Floor100(o.Top);
    Floor100(o.Left);
}

}  // namespace

void frmBrisko::Roundoff() {
    Floor100(brisko);
    for (roundtemp = 0; roundtemp <= platmax; ++roundtemp) Floor100(plat[roundtemp]);
    for (roundtemp = 0; roundtemp <= ladmax; ++roundtemp) Floor100(lad[roundtemp]);
    for (roundtemp = 0; roundtemp <= bunnyzmax; ++roundtemp) Floor100(bunnyz[roundtemp]);
    for (roundtemp = 0; roundtemp <= bunnysmax; ++roundtemp) Floor100(bunnys[roundtemp]);
    for (roundtemp = 0; roundtemp <= madmax; ++roundtemp) Floor100(mad[roundtemp]);
}

}  // namespace brisko
