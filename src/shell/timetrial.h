// The time trial: the level timer, the times of a game and the best times.
//
// What the timer counts, in game time (the game clock, which stands still
// while a menu of the face is open, so time under a menu never counts):
//
// - A level's time runs while Brisko is in play on it: from the NEXT that
//   puts him into play on the level to the tick he reaches its goal (the
//   golden acorn; on the boss level the six-pack). It is shown to the
//   hundredth of a second (TimeText).
// - A pause stops it, as it stops the whole game (the bunnies stand still
//   too); playing on, it goes on from where it stopped.
// - Between levels (the interludes, the story pictures) no level is in play
//   and nothing counts.
// - A life lost ends the attempt: the level starts again behind its
//   interlude, and its time counts again from 0 at the next NEXT. The time
//   of a level is the time of the attempt that reached its goal.
// - The whole game's time is every attempt's time in play, the lost ones
//   included, from the first NEXT on level 1 to the six-pack. It counts
//   only for a game that took every level to its goal in turn (Jump to Level
//   skips some), and goes when the title card comes back (a new game).
// - A rewind takes the timer back with the game: the time played in a
//   future the player went back from does not count. What was told before
//   the rewind (a level done, a new best) stays told.
//
// The timer looks at the game between the things that reach it, as the
// session's watchers hear them. Play stops inside a move of the clock only
// at one of Brisko's movement ticks (the goal, a life lost): that tick's
// time is the movement timer's due time less its interval, so the time is
// exact however far the clock moved at once.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/frmBrisko.h"
#include "shell/session.h"

namespace brisko::shell {

inline constexpr int kFirstLevel = 1, kLastLevel = 12;

struct LevelTime {
    int level = 0;
    std::int64_t ms = 0;
    bool operator==(const LevelTime&) const = default;
};

// The end of a game: the last life lost, or the six-pack reached.
struct GameEnd {
    std::int64_t score = 0;
    int level = 0;               // the level reached
    std::int64_t playedMs = 0;   // the game's time in play
    bool won = false;
};

// The level clock of one game window: told after each thing that reached
// the game, it keeps the times above. A plain value: copied, it is the
// timer as it stood (a rewind puts an earlier copy back).
class LevelClock {
  public:
    // After something reached the game: a move of the clock (`afterMove`)
    // or an input.
    void look(const frmBrisko& game, bool afterMove);

    // The level of the attempt under way (in play or paused), if any.
    std::optional<int> level() const;
    // The attempt's time in play so far, at the game time `now`.
    std::int64_t time(std::int64_t now) const;
    bool running() const { return s_.running; }
    // The game time the attempt under way began at.
    std::int64_t attemptStart() const { return s_.attemptStart; }
    // The game's time in play so far, at `now`.
    std::int64_t gameTime(std::int64_t now) const;
    // The levels this game took to their goal, in order, and the whole
    // game's time once it is won having played every level.
    const std::vector<LevelTime>& finished() const { return finished_; }
    std::optional<std::int64_t> wholeGame() const { return whole_; }

    // What the last look saw happen, for whoever tells the player.
    struct News {
        std::optional<LevelTime> levelDone;
        std::optional<std::int64_t> gameWon;  // the whole game's time
        std::optional<GameEnd> gameEnded;
    };
    const News& news() const { return news_; }

    // The game time of the last change (a start, a stop, an attempt or a
    // game given up), and how many changes there have been, for a history.
    std::int64_t changedAt() const { return changedAt_; }
    std::uint64_t changes() const { return changes_; }
    // This clock was put back as it stood at an earlier moment, and the
    // game is now at game time `at` of it.
    void rewoundTo(std::int64_t at);

  private:
    struct State {
        bool running = false;         // in play when last looked at
        std::int64_t since = 0;       // when the running stretch began
        bool attempt = false;         // an attempt at a level under way
        int level = 0;                // its level
        std::int64_t attemptMs = 0;   // its time in play, up to `since`
        std::int64_t attemptStart = 0;
        bool game = false;            // a game under way: from its first level
        std::int64_t gameMs = 0;      // its time in play, up to `since`
        std::uint32_t cleared = 0;    // bit n: level n reached its goal in this game
        std::int64_t lastLook = 0;
    };
    void changed(std::int64_t at);
    void stop(const frmBrisko& game, std::int64_t at, bool afterMove);
    void endGame(const frmBrisko& game, int level, bool won);

    State s_;
    std::vector<LevelTime> finished_;
    std::optional<std::int64_t> whole_;
    News news_;
    std::int64_t changedAt_ = 0;
    std::uint64_t changes_ = 0;
};

// The level timer of a session: a watcher that keeps the session's level
// clock, takes it back with a rewind and tells of each level done and each
// game ended once.
class LevelTimer : public SessionWatcher {
  public:
    explicit LevelTimer(Session& session);
    ~LevelTimer() override;
    LevelTimer(const LevelTimer&) = delete;
    LevelTimer& operator=(const LevelTimer&) = delete;

    // The level whose time shows, and its time now.
    std::optional<int> level() const { return clock_.level(); }
    std::int64_t time() const;
    // The game's time in play now (best scores' "time played").
    std::int64_t gameTime() const;
    const LevelClock& clock() const { return clock_; }

    // Told once, as it happens: a level's goal reached, a game won having
    // played every level, a game over or won.
    std::function<void(const LevelTime&)> onLevelDone;
    std::function<void(std::int64_t ms)> onGameWon;
    std::function<void(const GameEnd&)> onGameEnd;

    void clockMoves(bool catchUp, std::int64_t to) override;
    void input(const PlayerInput& in) override;
    void levelOffered(const std::string& name) override;
    void entered() override;
    void rewound(std::int64_t at) override;

  private:
    void look();

    Session& session_;
    LevelClock clock_;
    // The clock as it stood after each change, by the game time of the
    // change, for a rewind to go back to; the oldest go once far behind.
    std::vector<std::pair<std::int64_t, LevelClock>> marks_;
    bool afterMove_ = false;
};

// A time as the player reads it, to the hundredth (cut, not rounded):
// "12.35", "1:02.35", "1:02:03.40".
std::string TimeText(std::int64_t ms);

// The best time of each level and of the whole game.
class BestTimes {
  public:
    std::optional<std::int64_t> level(int n) const;
    std::optional<std::int64_t> game() const { return game_; }
    // A time: kept, and true, when it beats the best (a tie does not).
    // Times out of range (not above 0, or beyond kLongestMs) are not kept.
    bool offerLevel(int n, std::int64_t ms);
    bool offerGame(std::int64_t ms);

    // As text, one line each:
    //   brisko-times 1
    //   level 3 12350
    //   game 612400
    std::string text() const;
    // The times a text holds. A text that is not one (a line it cannot
    // read, a level twice, a time out of range, more than kLongestText)
    // gives no times at all and `message` says so, once.
    static BestTimes Read(const std::string& text, std::string* message = nullptr);

    static constexpr std::int64_t kLongestMs = 100LL * 60 * 60 * 1000;
    static constexpr std::size_t kLongestText = 4096;
    bool operator==(const BestTimes&) const = default;

  private:
    std::array<std::optional<std::int64_t>, kLastLevel + 1> levels_{};  // [0] unused
    std::optional<std::int64_t> game_;
};

}  // namespace brisko::shell
