// Death and lives: `Death` starts a countdown of movement ticks; when it runs
// out the tick calls `LoseLife`, which takes a life and either restarts the
// level behind its interlude or ends the game.
#include "game/cues.h"
#include "game/frmBrisko.h"
#include "game/readout.h"

namespace brisko {

void frmBrisko::Death() {
    // Dying again while already dying does not restart the countdown.
    if (pose != kDead) {
        deathcount = 50;
        host.Cue(cue::kDeath);
    }
    pose = kDead;
    jumpcount = 0;
}

void frmBrisko::LoseLife() {
    // A lives read-out that is not a number counts as no lives left: the game
    // ends rather than going on with a count nobody can read.
    const auto lives = ReadStrict(txtlives.Text);
    txtlives.Text = lives ? WritePlain(ToWide(*lives - 1)) : WritePlain(0);
    delay();

    if (ReadStrictOr(txtlives.Text, 0) <= 0) {
        delay();
        gameover.Visible = true;
        host.Cue(cue::kGameOver);
    } else {
        const std::string level = txtLevel.Text;
        LayOutLevelAfresh("0", level);
        delay();
        host.Cue(cue::kLifeLost);
    }
}

}  // namespace brisko
