// Continue: a game kept when the player left in the middle of it, and
// brought back at the next start exactly as it stood.
//
// A kept game is the recorded game so far (the recorder's replay, from
// start-up) and the state hash the game stood in when the player left. As
// text it is that replay with the hash as its last line, `expect hash H`:
// a replay brisko-script plays and checks like any other.
//
// Bringing it back never trusts the text. It is read as a replay, then
// played at full speed on a headless game of its own with every check it
// holds, the last hash included; only a text that passes all of it is
// played again into the session's game, from start-up, out of the face's
// sight (no message box, no cue). The session's watchers hear it played as
// they heard the first game, so the recording goes on from it, and the
// rewind and the level timer start from it. A text that fails is refused
// with one message and the session's game is left at start-up: never a
// game half brought back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/frmBrisko.h"
#include "shell/session.h"

namespace brisko::shell {

struct KeptGame {
    std::string replay;      // the recorded game, start-up to the moment of leaving
    std::uint64_t hash = 0;  // game/state_dump.h StateHash at that moment

    // The kept game as text: the replay, then `expect hash H`.
    std::string text() const;
};

// Whether the player is in the middle of a game worth keeping: past the
// title card, not at game over, not among the victory pictures.
bool GameUnderWay(const frmBrisko& game);

// Brings a kept game (its text) back into the session: called at start-up,
// once the session has started and before anything reaches the game (no
// input, no level offered: the kept game offers its own). Nothing when the
// game is back; otherwise the one message to show the player, and the game
// stands at start-up as if nothing had been tried.
std::optional<std::string> BringBack(Session& session, const std::string& kept);

}  // namespace brisko::shell
