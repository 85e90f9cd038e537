// Not built yet: the level loader, the screen flow and the menus.
// Each definition here is removed when the real one lands.
#include "game/frmBrisko.h"

namespace brisko {

void frmBrisko::txtLevel_Change() {}
void frmBrisko::cmdgo_Click() {}
void frmBrisko::mnunew_Click() {}
void frmBrisko::mnuExit_Click() {}
void frmBrisko::mnuDie_Click() {}
void frmBrisko::mnuLevel_Click(i16) {}
void frmBrisko::mnuIntro_Click() {}
void frmBrisko::mnuKeys_Click() {}
void frmBrisko::mnuEnemies_Click() {}
void frmBrisko::mnuPuzzles_Click() {}
void frmBrisko::mnuCredits_Click() {}

}  // namespace brisko
