#include "shell/clockpolicy.h"

#include <algorithm>
#include <chrono>

namespace brisko::shell {

namespace {

std::int64_t SystemMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

ClockPolicy::ClockPolicy(forms::Clock& clock) : clock_(clock), origin_(SystemMs()) {}

std::int64_t ClockPolicy::monotonic() const { return wall_ ? wall_() : SystemMs() - origin_; }

void ClockPolicy::restart() {
    wallStart_ = monotonic();
    wallOffset_ = clock_.now();
    putOffUntil_ = -1;
    quietWakes_ = 0;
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
    while (watched_ && before_ && holding_ && holding_() && watched_->Enabled() && watched_->Interval() > 0 &&
           watched_->due() <= t) {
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
    if (putOffUntil_ >= 0) playTo(std::min(now, putOffUntil_), true);
    putOffUntil_ = -1;
    playTo(now, false);
}

void ClockPolicy::woke(bool seen) { quietWakes_ = seen ? 0 : quietWakes_ + 1; }

void ClockPolicy::playerActed() { quietWakes_ = 0; }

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
    }
    return Wake{at, std::max<std::int64_t>(at - now, 0)};
}

}  // namespace brisko::shell
