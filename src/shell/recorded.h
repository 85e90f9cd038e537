// Recorded games played into a game window: the lines of the replay format
// (script/script.h) as the moves of the clock and the inputs that reach the
// game, for a kept game brought back (shell/keep.h) and the ghost's run
// (shell/ghost.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/frmBrisko.h"
#include "script/script.h"
#include "shell/session.h"

namespace brisko::shell {

// Whether a text is a recorded game this program plays (script::ReplayCheck):
// the format line first, only inputs and checks, whole lines, within the
// bounds of a replay; texts longer than kLongestRecorded are refused. The
// lines are read one at a time (script::LineReader), so only the text is
// held. The error, empty when it is one; `last` receives its last command.
std::string CheckRecorded(std::string_view text, script::Command* last = nullptr);
inline constexpr std::size_t kLongestRecorded = script::kLargestScriptBytes;

// The lines of a recorded game, or why the text is not one.
struct RecordedGame {
    std::vector<script::ParsedLine> lines;
    std::string error;  // non-empty: not a recorded game this program plays
};
// Reads the text of a recorded game (CheckRecorded) into its lines.
RecordedGame ReadRecorded(const std::string& text);

// What one line of a recorded game does to `game` as it stands now: the
// clock moved on `ms`, every tick on time or each late timer once; an
// input, routed now as the session routes it (a key nothing takes, a menu
// item that cannot be chosen, NEXT while hidden: nothing); a level
// offered. Checks and the format line do nothing.
struct LineEffect {
    enum class Kind { Nothing, Clock, CatchUp, Input, Offer };
    Kind kind = Kind::Nothing;
    std::int64_t ms = 0;
    PlayerInput input;
    std::string menu;  // Offer: the item enabled, "mnuLevel(3)"
};
LineEffect EffectOf(const frmBrisko& game, const script::Command& c);

// Plays an effect into a game window no session holds.
void Apply(frmBrisko& game, const LineEffect& e);

// Plays a recorded game's text into a headless game at start-up, one line at
// a time, each as EffectOf and Apply play it, and weighs every check
// (`expect`) where it stands. The number of the first line that did not
// hold (a check, NEXT pressed while hidden, a menu item the game has not, an
// input after the game ended), or 0 when every line held.
//
// With `left`, an input after which the game asked to end the program (File
// > Exit) is the way the player left a kept game, no part of it: the game
// goes on as if it had not been chosen, and `left` receives its line.
int FirstLineNotHeld(script::HeadlessDriver& d, std::string_view text, std::vector<int>* left = nullptr);

}  // namespace brisko::shell
