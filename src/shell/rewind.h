// Rewind: the last minute of the game kept, so the player can run it
// backwards and play on from an earlier moment.
//
// The history is the timeline of the game as it was played: every move of
// the game clock and every input, exactly as the session's watchers hear
// them, and a snapshot of the whole game (shell/snapshot.h) every so often.
// A moment of the game is a game time: the game as it stood once its clock
// had come to that time and every input made at that time had reached it.
//
// Going back to a moment puts back the last snapshot at or before it, then
// plays the moves and inputs after the snapshot again, exactly as the
// session played them: a move with every tick on time stops at the moment
// itself, partway if need be; a catch-up (each late timer fired once, at its
// end) cannot be cut, so a moment inside one is the moment it began. A step
// back costs one snapshot put back and at most one interval of play
// (bench/rewind_bench.cpp measures it), whatever the length of the history.
// Whatever came after the moment is dropped: from there the player plays a
// new future, and the history keeps that one.
//
// The history holds at least the last kSpanMs of game time (the game clock,
// which runs on through a pause and between levels, but not while a menu is
// open): snapshots older than that are dropped with the moves and inputs
// before them.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "game/frmBrisko.h"
#include "shell/session.h"
#include "shell/snapshot.h"

namespace brisko::shell {

class History {
  public:
    // The game time kept, and the game time between two snapshots: one
    // second, chosen from the figures of bench/rewind_bench.cpp (README,
    // Measured). A step back costs about 0.04 ms there (0.08 ms at the
    // worst moment, a whole second of play to replay), a thousandth of a
    // movement tick's 50 ms, and 60 s of history hold about 270 kB: a
    // snapshot is 4.5 kB. Four snapshots a second would cost a quarter of
    // the time and hold 930 kB; one in five seconds, five times the time
    // for a third of the memory. Both figures are small either way; one a
    // second keeps the history small in the browser's memory.
    static constexpr std::int64_t kSpanMs = 60'000;
    static constexpr std::int64_t kSnapshotEveryMs = 1'000;

    struct Options {
        std::int64_t spanMs = kSpanMs;
        std::int64_t snapshotEveryMs = kSnapshotEveryMs;
    };

    History() : History(Options{}) {}
    explicit History(Options options);

    // The timeline begins at the game's present moment; anything kept
    // before is dropped.
    void begin(const frmBrisko& game);
    bool begun() const { return !snaps_.empty(); }
    void clear();

    // What reaches the game, in order, told before it happens (`game` as it
    // stands then): the clock about to move to `to`, an input, a level
    // offered in Jump to Level.
    void clockMoves(const frmBrisko& game, bool catchUp, std::int64_t to);
    void input(const frmBrisko& game, const PlayerInput& in);
    void offered(const frmBrisko& game, const std::string& menu);
    // Between two entries into the game: a snapshot when one is due.
    void settled(const frmBrisko& game);

    // The oldest moment kept and the present, in game time; -1 before begin.
    std::int64_t earliest() const;
    std::int64_t latest() const { return begun() ? present_ : -1; }

    // Puts `game` (the game the history was kept of) at the moment `at`,
    // held between earliest() and latest(), and drops everything after it.
    // The moment reached: `at`, or the start of a catch-up `at` falls in.
    // Nothing when no history is kept. The game's handlers run as in play,
    // so its host hears what they say: the session keeps the face out of
    // it (Session::quietly).
    std::optional<std::int64_t> goBack(frmBrisko& game, std::int64_t at);
    // As goBack, keeping the history as it is (a look at a moment that the
    // game does not play on from).
    std::optional<std::int64_t> visit(frmBrisko& game, std::int64_t at) const;

    // The memory the history holds, in bytes, and its snapshots.
    std::size_t bytes() const;
    std::size_t snapshots() const { return snaps_.size(); }
    // The game time of snapshot `i`, oldest first (for measuring).
    std::int64_t snapshotTime(std::size_t i) const { return snaps_.at(i).snap.time(); }

  private:
    // One thing that reached the game. Objects and menu items are named by
    // their place in the scene.
    struct Event {
        enum class Kind : std::uint8_t {
            Clock,    // every tick on time up to `to`
            CatchUp,  // each late timer once, at `to`
            Key,      // typed where the focus sends it now
            KeyTo,    // typed to the object `index`
            Press,    // pressed the button `index` (Space, Enter)
            Next,     // NEXT given the focus and clicked
            Menu,     // the menu item `index` chosen
            Offer,    // the menu item `index` enabled (a level reached earlier)
        };
        std::int64_t to = 0;
        Kind kind = Kind::Clock;
        std::int16_t code = 0;
        std::int32_t index = -1;
    };
    struct Kept {
        Snapshot snap;
        std::uint64_t next;  // the first event after it
    };
    struct Reached {
        std::int64_t at;
        std::uint64_t next;    // the first event not played
        bool cut;              // the clock went partway through that event
    };

    void push(const frmBrisko& game, const Event& e);
    void takeIfDue(const frmBrisko& game);
    static void Play(frmBrisko& game, const Event& e);
    std::optional<Reached> replay(frmBrisko& game, std::int64_t at) const;
    std::uint64_t end() const { return base_ + events_.size(); }

    Options options_;
    std::deque<Kept> snaps_;
    std::deque<Event> events_;
    std::uint64_t base_ = 0;  // the number of events dropped from the front
    std::int64_t present_ = 0;
};

// The rewind of a session: a watcher that keeps the session's history and
// steps the game back through it.
class Rewind : public SessionWatcher {
  public:
    // Watches `session` from now on; the history begins at the present
    // moment, or with start-up when the session has not started.
    explicit Rewind(Session& session, History::Options options = {});
    ~Rewind() override;
    Rewind(const Rewind&) = delete;
    Rewind& operator=(const Rewind&) = delete;

    // Puts the game `ms` of game time before the moment it stands at (at
    // the earliest moment kept, at most), out of the face's sight
    // (Session::quietly), and tells the session's other watchers. The
    // moment reached; nothing when there is nowhere to go back to or the
    // session is inside an entry. Played on from, the game goes on from
    // there, and whatever came after is forgotten.
    std::optional<std::int64_t> stepBack(std::int64_t ms);
    // Whether an earlier moment is kept.
    bool canStepBack() const;

    const History& history() const { return history_; }

    void clockMoves(bool catchUp, std::int64_t to) override;
    void input(const PlayerInput& in) override;
    void levelOffered(const std::string& name) override;
    void entered() override;
    void rewound(std::int64_t at) override;

  private:
    Session& session_;
    History history_;
};

}  // namespace brisko::shell
