// Start-up, the timer switches and the level reset.
#include "game/cues.h"
#include "game/frmBrisko.h"
#include "game/readout.h"

namespace brisko {

namespace {

// Members first..last of a family to Top and Left `at`, each followed by
// whatever else the member needs.
template <class Then>
void Park(Family<SceneObject>& family, int first, int last, float at, Then then) {
    for (int i = first; i <= last; ++i) {
        family[i].Top = at;
        family[i].Left = at;
        then(i);
    }
}

}  // namespace

void frmBrisko::Form_Load() {
    lblPause.Top = 2500;
    lblPause.Left = 1900;
    lblPause.Height = 1900;
    lblPause.Width = 6600;

    // The family sizes the loops below and every later loop rely on.
    bunnyzmax = 5;
    bunnysmax = 4;
    platmax = 10;
    ladmax = 1;
    madmax = 1;
    switchmax = 3;

    ResetToTitleCard();

    Width = 9000;
    Height = 8700;
    host.SetWindowSize(Width, Height);

    // The design text is "0", so this lays out level 1 behind the title card.
    txtLevel.Text = "1";
}

// Shared by start-up and a new game: the lattice, Brisko facing right, every
// acorn parked and ready, the key button out of sight, the starting nuts and
// the title card spread over the window.
void frmBrisko::ResetToTitleCard() {
    Roundoff();
    pose = kFacingRight;

    for (counter = 0; counter <= 6; ++counter) {
        acornframe[static_cast<std::size_t>(counter)] = 1;
        acorn[counter].Top = 15000;
        acorn[counter].Left = 15000;
        moveacorns(counter, kUp, 0);  // only brings the spin frames along
    }

    clicker.Top = 10000;
    txtnuts.Text = "20";

    pictitle.Top = 0;
    pictitle.Left = 0;
    pictitle.Width = 9000;
    pictitle.Height = 9000;
    pictitle.Visible = true;
    host.Cue(cue::kTitle);
}

void frmBrisko::TimeOn() {
    tmrmove.setEnabled(true);
    tmracorns.setEnabled(true);
    tmrbunnyz.setEnabled(true);
    tmrbunnys.setEnabled(true);
}

void frmBrisko::TimeOff() {
    tmrmove.setEnabled(false);
    tmracorns.setEnabled(false);
    tmrbunnyz.setEnabled(false);
    tmrbunnys.setEnabled(false);
}

void frmBrisko::hideall() {
    lblPause.Visible = false;

    bunnys[0].Visible = false;
    bunnys[0].Height = 600;
    bunnys[0].Width = 600;

    for (SceneObject* o : {&gameover, &intro, &picempty, &blood, &sixpack, &end1, &end2, &end3}) o->Visible = false;
    sixpack.Left = -5000;

    jumpcount = 0;
    pose = kFacingRight;

    // Each family to its parking place; the level's own platforms (4 and up)
    // and the switches shown, every bunny alive and walking left.
    Park(plat, 4, platmax, -5000, [this](int i) { plat[i].Visible = true; });
    Park(lad, 0, ladmax, -6000, [](int) {});
    Park(bunnyz, 0, bunnyzmax, -7000, [this](int i) {
        bunnyzleft[i].Visible = true;
        for (SceneObject* c : {&bunnyzright[i], &bunnyzfleft[i], &bunnyzfright[i], &bunnyzdead[i]}) c->Visible = false;
    });
    Park(bunnys, 0, bunnysmax, -8000, [this](int i) {
        bunnysleft[i].Visible = true;
        for (SceneObject* c : {&bunnysright[i], &bunnysdead[i]}) c->Visible = false;
    });
    Park(mad, 0, madmax, -9000, [](int) {});
    Park(switch_, 0, switchmax, -9000, [this](int i) { switch_[i].Visible = true; });
}

}  // namespace brisko
