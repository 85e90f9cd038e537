// Not built yet: bunnies, the boss, interaction resolution and the switches.
// Each definition here is removed when the real one lands.
#include "game/frmBrisko.h"

namespace brisko {

void frmBrisko::tmrbunnys_Timer() {}
void frmBrisko::Movebunnys(i16, i16, i16) {}
void frmBrisko::bunnysTurn(i16, i16) {}
void frmBrisko::tmrbunnyz_Timer() {}
void frmBrisko::MoveBunnyz(i16, i16, i16) {}
void frmBrisko::bunnyzTurn(i16, i16) {}
void frmBrisko::EnemyCheck() {}
void frmBrisko::Switches(const i16&, std::string) {}

}  // namespace brisko
