// The flow of screens: the interlude (`delay`) stops play between screens;
// the NEXT button leads from the title card to the introduction, from any
// interlude into play, from game over to a new game and through the three
// victory pictures; New puts the game back to its start.
#include "game/cues.h"
#include "game/frmBrisko.h"
#include "game/readout.h"

namespace brisko {
namespace {

// The level as NEXT sees it, read afresh each time. The game writes only
// numbers here; anything else counts as level 0.
double Level(const frmBrisko& f) { return ReadStrictOr(f.txtLevel.Text, 0); }

}  // namespace

// The interlude: play stops, the blue cover and the big level title go up
// with the NEXT button, and the read-outs step aside. Level 2 begins with the
// "Oh no!" story picture.
void frmBrisko::delay() {
    gameover.Visible = false;
    lblPause.Visible = false;
    TimeOff();
    for (SceneObject* o : {&blood, &sixpack, &end1, &end2, &end3, &intro, &picempty}) o->Visible = false;

    const auto level = ReadStrict(txtLevel.Text);
    if (level && *level == 2) picempty.Visible = true;

    picblue.Visible = true;
    picblue.Top = 0;
    picblue.Left = 0;
    picblue.Height = 10000;
    picblue.Width = 10000;

    lblbiglevel.Visible = true;
    lblbiglevel.Caption = "LEVEL " + WriteSigned(ToWide(ReadLenient(txtLevel.Text)));

    for (SceneObject* o : {&txtnuts, &txtlives, &txtLevel, &txtScore, &lblnuts, &lbllives, &lblLevel, &lblScore})
        o->Visible = false;

    lblbiglevel.Left = 300;
    lblbiglevel.Top = 1000;
    lblbiglevel.Width = 8500;
    lblbiglevel.Height = 2200;

    cmdgo.Visible = true;
    cmdgo.SetFocus();
}

// Writing the level read-out lays its level out only when the text changes:
// `through` goes in first so that `level` is a change even when it is
// already there.
void frmBrisko::LayOutLevelAfresh(const std::string& through, const std::string& level) {
    txtLevel.Text = through;
    txtLevel.Text = level;
}

void frmBrisko::cmdgo_Click() {
    host.Cue(cue::kNext);
    if (pictitle.Visible) {
        pictitle.Visible = false;
        LayOutLevelAfresh("100", "1");
        delay();
        intro.Visible = true;
    } else {
        intro.Visible = false;
        picempty.Visible = false;
        if (Level(*this) < 13) {
            picblue.Visible = false;
            lblbiglevel.Visible = false;
            TimeOn();
            cmdgo.Visible = false;
            clicker.SetFocus();
            for (SceneObject* o :
                 {&txtnuts, &txtlives, &txtLevel, &txtScore, &lblnuts, &lbllives, &lblLevel, &lblScore})
                o->Visible = true;
            pose = kFacingRight;
        }
    }

    // The ending: 13, 14 and 15 are the three victory pictures, 16 a new game.
    if (Level(*this) > 12) txtLevel.Text = WriteSigned(ToWide(Level(*this)) + 1);
    if (Level(*this) == 14) {
        end1.Visible = false;
        end2.Visible = true;
        end3.Visible = false;
        host.Cue(cue::kVictory2);
    }
    if (Level(*this) == 15) {
        end1.Visible = false;
        end2.Visible = false;
        end3.Visible = true;
        host.Cue(cue::kVictory3);
    }
    if (Level(*this) == 16) mnunew_Click();

    if (gameover.Visible) {
        gameover.Visible = false;
        mnunew_Click();
    }
}

void frmBrisko::mnunew_Click() {
    ResetToTitleCard();

    Width = 9000;
    host.SetWindowSize(Width, Height);

    txtLevel.Text = "1";
    txtScore.Text = "0";
    txtlives.Text = "5";

    // The game timers keep running behind the title card until the next NEXT.
    cmdgo.Visible = true;
    cmdgo.SetFocus();
}

}  // namespace brisko
