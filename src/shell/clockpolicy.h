// When the game's clock moves on the desktop: the policy that turns wall-clock
// time into ticks of the game's virtual clock, apart from the window that
// carries it out. Plain C++ fed a wall-clock source, so it can be played by
// hand in a test.
//
// Wall time counts from start-up on the game clock's scale: the game clock
// stands at `offset` when the wall clock (re)starts, and wall time runs on
// from there. Before every entry into the game the game clock is brought up
// to wall time (catchUp); after it, plan() says when to wake for the next due
// tick.
//
// A covered scene is not woken for every tick: once kQuietWakes wakes in a
// row changed nothing the player could see and something opaque covers the
// whole drawing area, the policy sleeps up to kQuietSleepMs at a time and
// then plays every tick it slept through, in order, exactly as if each had
// come on time. Anything but a timer wake (a key, a click, a menu command)
// ends the quiet, and the ticks slept through are played before it.
//
// Nor is the page or the window woken for a timer whose ticks show nothing
// while another's show something: once a timer ticked kQuietTicks times in
// a row with nothing seen changing, its ticks wait for the next wake of a
// timer whose last tick showed something, when that comes within kPutOffMs,
// and are played then, exactly on time, before the ticks due after them
// (the parked acorns drifting while the bunnies walk: one wake in 50 ms
// instead of two or three). No wake is made for quiet ticks alone. What is
// seen at a wake is laid to a timer only when it ticked on its own or
// beside quiet ones alone; anything the player does ends every quiet.
//
// Another reason for the game clock to stand still joins drives(): while it
// holds, nothing is caught up and no wake is planned; when it ends, wall time
// goes on from the game clock, as setRunning(true) does. A menu of the window
// held open is one (setMenuOpen), the rewind held down another (setHeld).
//
// Held keys need a word in before each movement tick: with a watched timer
// and a listener that holds something (setBeforeTick), the clock is played up
// to one millisecond before each of the watched timer's ticks, the listener
// speaks there, and then the tick fires. A key typed there is a key typed at
// that game time, so a replay of the inputs at their game times ends in the
// same state. Without anything held the clock is played exactly as before.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "forms/forms.h"

namespace brisko::shell {

class ClockPolicy {
  public:
    // Milliseconds on a monotonic clock; only differences count.
    using WallClock = std::function<std::int64_t()>;

    // Quiet wakes in a row before a covered scene may sleep, and the
    // longest sleep.
    static constexpr int kQuietWakes = 10;
    static constexpr std::int64_t kQuietSleepMs = 5000;
    // Ticks of a timer in a row that showed nothing before it is quiet, and
    // the longest its tick then waits for another's wake.
    static constexpr int kQuietTicks = 4;
    static constexpr std::int64_t kPutOffMs = 50;

    // Reads the system's monotonic clock until told otherwise.
    explicit ClockPolicy(forms::Clock& clock);

    // Start-up: wall time counts from here.
    void start();
    bool started() const { return started_; }

    // Reads wall time from `wall` (the system's monotonic clock when empty);
    // wall time goes on from the game clock.
    void setWallClock(WallClock wall);

    // The wall clock drives the game while it runs; stopped, the game clock
    // moves only when someone moves it. Started again, wall time goes on
    // from the game clock.
    void setRunning(bool on);
    bool running() const { return running_; }
    // Whether the wall clock drives the game clock now.
    bool drives() const { return running_ && started_ && !menuOpen_ && !held_; }

    // While a menu of the window is open the game clock stands still; no tick
    // is owed for the time it was open.
    void setMenuOpen(bool open);
    bool menuOpen() const { return menuOpen_; }

    // Held, the game clock stands still for another reason: the player
    // holds the rewind, or the session puts the game at another moment.
    // Let go, wall time goes on from the game clock, wherever that now is.
    void setHeld(bool held);
    bool held() const { return held_; }

    // Before every tick of `timer`, while `holding()` says so, `before` runs
    // at the game time one millisecond before the tick.
    void setBeforeTick(const forms::Timer* timer, std::function<bool()> holding, std::function<void()> before);
    // Plays the game clock to `t`, as Clock::catchUpTo does, giving the
    // before-tick listener its word.
    void playTo(std::int64_t t);

    // Milliseconds of wall time since start-up, on the game clock's scale.
    std::int64_t wallTime() const;

    // Brings the game clock up to wall time, before an entry into the game:
    // ticks put off on purpose all happen, each in its turn; a tick that is
    // late beyond that fires once. Does nothing while the wall clock does not
    // drive the game.
    void catchUp();

    // Told before catchUp or playTo moves the game clock to `to`: every tick on time
    // (`catchUp` false) or each late timer once (forms::Clock::catchUpTo).
    using MoveObserver = std::function<void(bool catchUp, std::int64_t to)>;
    void setMoveObserver(MoveObserver observer) { observer_ = std::move(observer); }

    // Whether ticks have been put off on purpose and are still to be played.
    bool sleeping() const { return putOffUntil_ >= 0; }
    // Whether `timer`'s ticks wait for other wakes (they show nothing).
    bool putOff(const forms::Timer& timer) const;

    // What happened since the last plan: a timer wake that changed something
    // the player could see (`seen`) or nothing, or the player at work.
    void woke(bool seen);
    void playerActed();

    struct Wake {
        std::int64_t at;  // wall time to wake at
        std::int64_t in;  // milliseconds from now, never negative
    };
    // When to wake next, or nothing when the wall clock does not drive the
    // game or no timer runs. `covered` says whether something opaque covers
    // the whole drawing area; it is asked only when the scene may sleep.
    std::optional<Wake> plan(const std::function<bool()>& covered);

  private:
    std::int64_t monotonic() const;
    void restart();
    void playTo(std::int64_t t, bool exact);
    void forgetQuiet();
    bool putOff(std::size_t timer) const;

    forms::Clock& clock_;
    WallClock wall_;
    MoveObserver observer_;
    std::int64_t origin_ = 0;      // the system's clock at construction
    std::int64_t wallStart_ = 0;   // monotonic() when wall time last started
    std::int64_t wallOffset_ = 0;  // the game clock at that moment
    // Timer wakes in a row that changed nothing the player could see, and
    // the wall time up to which ticks were put off on purpose (-1: none).
    int quietWakes_ = 0;
    std::int64_t putOffUntil_ = -1;
    // For each of the clock's timers, in its order: its ticks in a row that
    // showed nothing, whether its last tick came at a wake that showed
    // something, and whether it ticked at the last catch-up.
    struct Quiet {
        int ticks = 0;
        bool shows = false;
        bool ticked = false;
    };
    std::vector<Quiet> timerQuiet_;
    bool started_ = false;
    bool running_ = true;
    bool menuOpen_ = false;
    bool held_ = false;
    const forms::Timer* watched_ = nullptr;
    std::function<bool()> holding_;
    std::function<void()> before_;
};

}  // namespace brisko::shell
