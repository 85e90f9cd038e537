#include "shell/clockpolicy.h"

#include <algorithm>
#include <chrono>

namespace brisko::shell {

namespace {

std::int64_t SystemMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Whether `t` ticks at all: switched on, with an interval.
bool Runs(const forms::Timer& t) { return t.Enabled() && t.Interval() > 0; }

}  // namespace

ClockPolicy::ClockPolicy(forms::Clock& clock) : clock_(clock), origin_(SystemMs()) {}

std::int64_t ClockPolicy::monotonic() const { return wall_ ? wall_() : SystemMs() - origin_; }

void ClockPolicy::restart() {
    wallStart_ = monotonic();
    wallOffset_ = clock_.now();
    putOffUntil_ = -1;
    forgetQuiet();
}

void ClockPolicy::forgetQuiet() {
    quietWakes_ = 0;
    for (Quiet& q : timerQuiet_) q = {};
}

bool ClockPolicy::putOff(std::size_t timer) const {
    return timer < timerQuiet_.size() && timerQuiet_[timer].ticks >= kQuietTicks;
}

bool ClockPolicy::putOff(const forms::Timer& timer) const {
    const auto& timers = clock_.timers();
    const auto it = std::find(timers.begin(), timers.end(), &timer);
    return it != timers.end() && putOff(static_cast<std::size_t>(it - timers.begin()));
}

void ClockPolicy::start() {
    restart();
    started_ = true;
}

void ClockPolicy::setWallClock(WallClock wall) {
    wall_ = std::move(wall);
    restart();
}

void ClockPolicy::setRunning(bool on) {
    if (on == running_) return;
    running_ = on;
    if (on) restart();
}

void ClockPolicy::setMenuOpen(bool open) {
    if (open == menuOpen_) return;
    menuOpen_ = open;
    if (!open) restart();
}

void ClockPolicy::setHeld(bool held) {
    if (held == held_) return;
    held_ = held;
    if (!held) restart();
}

void ClockPolicy::setBeforeTick(const forms::Timer* timer, std::function<bool()> holding,
                                std::function<void()> before) {
    watched_ = timer;
    holding_ = std::move(holding);
    before_ = std::move(before);
}

void ClockPolicy::playTo(std::int64_t t) { playTo(t, false); }

void ClockPolicy::playTo(std::int64_t t, bool exact) {
    const auto play = [this, exact](std::int64_t to) {
        if (observer_) observer_(!exact, to);
        exact ? clock_.advanceTo(to) : clock_.catchUpTo(to);
    };
    while (watched_ && before_ && holding_ && holding_() && Runs(*watched_) && watched_->due() <= t) {
        const std::int64_t due = watched_->due();
        if (due - 1 > clock_.now()) play(due - 1);
        // A tick before it may have stopped or moved the watched timer.
        if (!watched_->Enabled() || watched_->due() != due) continue;
        before_();
        if (!exact) break;  // catching up: every late tick fires once, at `t`
        play(due);
    }
    play(t);
}

std::int64_t ClockPolicy::wallTime() const { return monotonic() - wallStart_ + wallOffset_; }

void ClockPolicy::catchUp() {
    if (!drives()) return;
    const std::int64_t now = wallTime();
    // Which timers tick now, for woke() to weigh.
    const auto& timers = clock_.timers();
    timerQuiet_.resize(timers.size());
    for (std::size_t i = 0; i < timers.size(); ++i) {
        const forms::Timer& t = *timers[i];
        timerQuiet_[i].ticked = Runs(t) && t.due() <= now;
    }
    if (putOffUntil_ >= 0) playTo(std::min(now, putOffUntil_), true);
    putOffUntil_ = -1;
    playTo(now, false);
}

void ClockPolicy::woke(bool seen) {
    quietWakes_ = seen ? 0 : quietWakes_ + 1;
    // What was seen is laid to a timer only when it ticked on its own, or
    // with none but put-off timers: a quiet timer ticking beside a busy one
    // stays quiet.
    int ticked = 0;
    bool awake = false;
    for (std::size_t i = 0; i < timerQuiet_.size(); ++i) {
        if (!timerQuiet_[i].ticked) continue;
        ++ticked;
        awake = awake || !putOff(i);
    }
    for (Quiet& q : timerQuiet_) {
        if (!q.ticked) continue;
        q.ticked = false;
        q.shows = seen;
        if (!seen)
            q.ticks = std::min(q.ticks + 1, kQuietTicks);
        else if (ticked == 1 || !awake)
            q.ticks = 0;
    }
}

void ClockPolicy::playerActed() { forgetQuiet(); }

std::optional<ClockPolicy::Wake> ClockPolicy::plan(const std::function<bool()>& covered) {
    const std::int64_t due = clock_.nextDue();
    if (!drives() || due < 0) return std::nullopt;
    const std::int64_t now = wallTime();
    std::int64_t at = due;
    if (quietWakes_ >= kQuietWakes && putOffUntil_ < 0 && covered && covered()) {
        // Nothing seen changes behind a cover: sleep, and play the ticks on
        // waking.
        at = std::max(due, now + kQuietSleepMs);
        putOffUntil_ = at;
    } else if (putOffUntil_ >= 0) {
        at = std::max(due, putOffUntil_);
    } else {
        // Quiet timers' ticks due first wait for the wake of a timer whose
        // last tick showed something when that comes within kPutOffMs. No
        // wake is ever made for quiet ticks alone, so that whatever they
        // bring next (the end of a death's countdown) shows on time.
        std::int64_t next = -1;  // the first tick of a timer not put off
        bool shows = false;      // whose timer's last tick showed something
        const auto& timers = clock_.timers();
        for (std::size_t i = 0; i < timers.size(); ++i) {
            const forms::Timer& t = *timers[i];
            if (!Runs(t) || putOff(i)) continue;
            const bool showed = i < timerQuiet_.size() && timerQuiet_[i].shows;
            if (next < 0 || t.due() < next) {
                next = t.due();
                shows = showed;
            } else if (t.due() == next) {
                shows = shows || showed;
            }
        }
        if (shows && next > due && next <= due + kPutOffMs) {
            at = next;
            putOffUntil_ = at;
        }
    }
    return Wake{at, std::max<std::int64_t>(at - now, 0)};
}

}  // namespace brisko::shell
