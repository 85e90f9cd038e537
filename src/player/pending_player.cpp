// Not built yet: keys, movement tick, death and acorn flight.
// Each definition here is removed when the real one lands.
#include "game/frmBrisko.h"

namespace brisko {

void frmBrisko::clicker_KeyPress(i16) {}
void frmBrisko::clicker_LostFocus() {}
void frmBrisko::tmrmove_Timer() {}
void frmBrisko::Death() {}
i16 frmBrisko::acornready(i16) { return 1; }
void frmBrisko::AcornSpin() {}
void frmBrisko::AcornWallCheck(i16) {}
void frmBrisko::tmracorns_Timer() {}

}  // namespace brisko
