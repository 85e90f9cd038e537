// The menu bar: File (New, Exit), Options (Die, Jump to Level) and the five
// help boxes of Information.
#include "game/frmBrisko.h"
#include "game/readout.h"

namespace brisko {
namespace {

// The five help texts below are the fixed bodies of the message boxes that the Information
// handlers at the end of the file open.
constexpr const char* kIntroText =
    "INTRODUCTION: Welcome to the Adventures of Brisko the Squirrel. The goal of the game is for Brisko to complete "
    "all 11 levels, plus the boss level, without losing all 5 lives. Brisko can jump around and land on the black "
    "platforms. Light blue platforms are ladders. Don't fall into the red lava or be hit by any of the bunnies on the "
    "levels. Try using the green N switches. Usually they will help. Try to get to the golden acorn on each level to "
    "advance. Good Luck!";

constexpr const char* kKeysText =
    "KEYS: Use the NumPad arrows to move Brisko. Be sure that NumLock is ON. Either 5 or 2 will move Brisko down. "
    "Use the 0 key on the NumPad to jump, and use the SpaceBar to fire acorns. Use ESC or P to pause/unpause the "
    "game.";

constexpr const char* kEnemiesText =
    "ENEMIES: There are two main enemy types. There are spiked bunnies, which Brisko cannot kill by jumping on, but "
    "who cannot fly. There are also flying bunnies, who can fly, but Brisko can kill by jumping on. Also, the Evil "
    "Bunny King appears at the end.";

constexpr const char* kPuzzlesText =
    "PUZZLES: There are many types of puzzles in the game. Most involve using a limited number of nuts (on some "
    "levels Brisko does not start with any ammunition), and using the green N switches. Experiment with the switches "
    "and attacking the levels differently. ALL LEVELS ARE POSSIBLE.";

constexpr const char* kCreditsText =
    "CREDITS: Coding and design by the Brisko Burrow Works crew. Graphics drawn pixel by pixel by the Burrow Works "
    "art desk. Playtesting by the Burrow Works night shift, who fell into the lava more often than they will admit. "
    "Thanks to everyone who lent us a keyboard with a NumPad. Made in 2026 in Halifax, Nova Scotia. No real "
    "squirrels were harmed in the making of this game, although several bunnies have asked their lawyers to look "
    "into it.";

// Shown under kAppName when Jump to Level is chosen while the level read-out reads as 2 or more.
constexpr const char* kJumpRefusal = "The Level Jump feature can only be used when on LEVEL 1";

}  // namespace

// Die calls the same Death routine that level 6's deadly switch calls.
void frmBrisko::mnuExit_Click() { host.Quit(); }

void frmBrisko::mnuDie_Click() { Death(); }

// The guard reads the read-out strictly. " 1" reads as 1 and "abc" falls back to 0, so both let
// the jump through. " 3" reads as 3 and is refused.
void frmBrisko::mnuLevel_Click(i16 index) {
    // Only from level 1 (or before any level: a text that is no number counts
    // as level 0).
    if (ReadStrictOr(txtLevel.Text, 0) >= 2) {
        host.MsgBox(kAppName, kJumpRefusal);
        return;
    }
    // Written in signed-blank form, so index 4 becomes " 4", the same form the goal switch writes.
    // This write runs txtLevel_Change, which lays out the chosen level.
    txtLevel.Text = WriteSigned(index);
    // As when a goal is reached, delay() follows the level write.
    delay();
}

// Each help item opens one message box, with the item's own title and its fixed text.
void frmBrisko::mnuIntro_Click() { host.MsgBox("Introduction", kIntroText); }
void frmBrisko::mnuKeys_Click() { host.MsgBox("Keys", kKeysText); }
void frmBrisko::mnuEnemies_Click() { host.MsgBox("Enemies", kEnemiesText); }
void frmBrisko::mnuPuzzles_Click() { host.MsgBox("Puzzles", kPuzzlesText); }
void frmBrisko::mnuCredits_Click() { host.MsgBox("Credits", kCreditsText); }

}  // namespace brisko
