// The seven acorns: flight, spin, readiness and platform hits.
#include "game/frmBrisko.h"

namespace brisko {

void frmBrisko::moveacorns(i16 num, i16 direction, i16 distance) {
    SceneObject& a = acorn[num];
    if (direction == 1) {
        a.Top = a.Top - distance;
    } else if (direction == 3) {
        a.Left = a.Left + distance;
    } else if (direction == 5) {
        a.Top = a.Top + distance;
    } else if (direction == 7) {
        a.Left = a.Left - distance;
    }
    acorn2[num].Top = a.Top;
    acorn3[num].Top = a.Top;
    acorn4[num].Top = a.Top;
    acorn2[num].Left = a.Left;
    acorn3[num].Left = a.Left;
    acorn4[num].Left = a.Left;
}

}  // namespace brisko
