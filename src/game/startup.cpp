// Start-up, the timer switches and the level reset.
#include "game/cues.h"
#include "game/frmBrisko.h"
#include "game/readout.h"

namespace brisko {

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

    for (int i = 4; i <= platmax; ++i) {
        plat[i].Top = -5000;
        plat[i].Left = -5000;
        plat[i].Visible = true;
    }
    for (int i = 0; i <= ladmax; ++i) {
        lad[i].Top = -6000;
        lad[i].Left = -6000;
    }
    for (int i = 0; i <= bunnyzmax; ++i) {
        bunnyz[i].Top = -7000;
        bunnyz[i].Left = -7000;
        bunnyzleft[i].Visible = true;
        bunnyzright[i].Visible = false;
        bunnyzfleft[i].Visible = false;
        bunnyzfright[i].Visible = false;
        bunnyzdead[i].Visible = false;
    }
    for (int i = 0; i <= bunnysmax; ++i) {
        bunnys[i].Top = -8000;
        bunnys[i].Left = -8000;
        bunnysleft[i].Visible = true;
        bunnysright[i].Visible = false;
        bunnysdead[i].Visible = false;
    }
    for (int i = 0; i <= madmax; ++i) {
        mad[i].Top = -9000;
        mad[i].Left = -9000;
    }
    for (int i = 0; i <= switchmax; ++i) {
        switch_[i].Top = -9000;
        switch_[i].Left = -9000;
        switch_[i].Visible = true;
    }
}

}  // namespace brisko
