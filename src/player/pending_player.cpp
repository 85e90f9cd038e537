// Not built yet: keys, movement tick, death, terrain tests and acorn flight.
// Each definition here is removed when the real one lands.
#include "game/frmBrisko.h"

namespace brisko {

void frmBrisko::clicker_KeyPress(i16) {}
void frmBrisko::clicker_LostFocus() {}
void frmBrisko::tmrmove_Timer() {}
void frmBrisko::Death() {}
i16 frmBrisko::ground() { return 0; }
i16 frmBrisko::platground() { return 0; }
i16 frmBrisko::up() { return 0; }
i16 frmBrisko::middle() { return 0; }
i16 frmBrisko::leftside() { return 0; }
i16 frmBrisko::rightside() { return 0; }
i16 frmBrisko::ladcheck() { return 0; }
i16 frmBrisko::lladcheck() { return 0; }
i16 frmBrisko::uladcheck() { return 0; }
i16 frmBrisko::cladcheck() { return 0; }
i16 frmBrisko::clladcheck() { return 0; }
i16 frmBrisko::crladcheck() { return 0; }
i16 frmBrisko::acornready(i16) { return 1; }
void frmBrisko::AcornSpin() {}
void frmBrisko::AcornWallCheck(i16) {}
void frmBrisko::tmracorns_Timer() {}

}  // namespace brisko
