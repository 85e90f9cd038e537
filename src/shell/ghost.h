// The ghost: Brisko as he ran the player's best run of a level, drawn beside
// the player, half there, racing him.
//
// The ghost is a game window of its own (headless, never the played game)
// fed the recorded inputs of the best run: a recorded game, the replay
// format of script/script.h. Made for one level, it plays the run from
// start-up at full speed to the start of the attempt that took that level
// to its goal, and waits there. From then on it follows the played game's
// level timer (shell/timetrial.h): while the player's attempt is on the
// ghost's level, the ghost's game stands at the same time in play of its
// own attempt. A pause stops both, a rewind takes both back, a life lost
// starts both again from the level's start. Once the run has reached the
// goal, or while the player is on another level, the ghost is not there.
//
// Going back costs little: the ghost keeps its game as it stood every
// kCheckpointMs of its attempt and plays on from the last one before the
// moment wanted.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/headless_host.h"
#include "game/frmBrisko.h"
#include "script/script.h"
#include "shell/snapshot.h"
#include "shell/timetrial.h"

namespace brisko::shell {

// What the face draws of the ghost: the costume Brisko wears in the ghost's
// game ("briskoright"), its picture and where it stands, in twips.
struct GhostBrisko {
    std::string costume;
    std::string picture;
    forms::Rect place;
    bool operator==(const GhostBrisko&) const = default;
};

class Ghost {
  public:
    static constexpr std::int64_t kCheckpointMs = 2000;

    // The ghost of `level` from a recorded run. Nothing, and `why` says so,
    // when the text is not a recorded game or the run never took the level
    // to its goal.
    static std::unique_ptr<Ghost> FromRun(const std::string& replay, int level, std::string* why = nullptr);
    Ghost(const Ghost&) = delete;
    Ghost& operator=(const Ghost&) = delete;

    int level() const { return level_; }
    // The run's time of the level.
    std::int64_t runTime() const { return runTime_; }

    // Kept in step with the played game: at the timer's time while its
    // attempt is on the ghost's level, away otherwise. Called after each
    // entry into the played game (each tick), before painting.
    void follow(const LevelTimer& timer);
    // Puts the ghost's game at `ms` of its attempt's time in play.
    void seek(std::int64_t ms);
    // The ghost's attempt's time in play now.
    std::int64_t time() const { return clock_.time(game_.clock.now()); }

    // Brisko in the ghost's game, while the ghost is there.
    std::optional<GhostBrisko> brisko() const;
    const frmBrisko& game() const { return game_; }

  private:
    explicit Ghost(int level) : level_(level) {}
    struct Checkpoint {
        std::int64_t at;  // the attempt's time in play
        Snapshot snap;
        std::size_t line;
        std::int64_t pending;
        LevelClock clock;
    };
    Checkpoint here() const;
    void restore(const Checkpoint& c);
    // The run's attempt at the level is over: the goal reached (or lost).
    bool over() const { return clock_.level() != level_; }

    forms::HeadlessHost host_;
    frmBrisko game_{host_};
    std::vector<script::ParsedLine> lines_;
    std::size_t line_ = 0;      // the next line to play
    std::int64_t pending_ = 0;  // what is left of a wait partly played
    LevelClock clock_;
    int level_;
    std::int64_t runTime_ = 0;
    std::vector<Checkpoint> checkpoints_;  // the first: the attempt's start
    bool shown_ = false;
};

}  // namespace brisko::shell
