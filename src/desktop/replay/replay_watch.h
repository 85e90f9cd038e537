// `brisko FILE.bsk`: a recorded game played again in the game window at the
// speed it was played, for the player to watch.
#pragma once

#include <cstdint>
#include <string>

namespace brisko::script {

struct WatchOptions {
    int speed = 1;            // 1, 2, 4 or 8 times the speed it was played at
    bool closeAtEnd = false;  // close the window at the end instead of saying so in a box
};

// Checks the file (script::ReadReplay) and plays it in a new game window
// inside the running QApplication. The player's keys do not reach the game;
// they steer the watching:
//   Space, P     pause and resume
//   +, Right     faster (x2, x4, x8)
//   -, Left      slower, back to the speed it was played at
//   Esc, Q       stop watching (closes the window)
// At the end the window's title says whether every check of the file held,
// or where the first one failed (the verdict is also printed on standard
// output), and a line over the scene says "Replay finished - press R to
// watch again, Esc to close"; the window's menus work again. A
// replay the player stops before its end says where it stopped ("stopped at
// line N, M:SS into the game"), never that it held. A file that is not a
// replay gets one message (on standard error and in a box) and nothing else
// happens. Returns 0 when every check held, 1 when one failed, 2 for a file
// that cannot be played, 3 when the player stopped it before the end with
// every check up to there holding.
int WatchReplay(const std::string& file, const WatchOptions& options = {});

// The text the window shows at the end of a replay: "the replay held" or
// where it first parted from the game.
std::string ReplayVerdict(int failed, int firstFailureLine, const std::string& firstFailure);
// What is said of a replay the player stopped at `line`, `gameMs` into the game.
std::string StoppedVerdict(int line, std::int64_t gameMs, int failed, int firstFailureLine,
                           const std::string& firstFailure);

}  // namespace brisko::script
