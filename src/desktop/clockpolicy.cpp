/*
 * Drives a forms::Clock from a monotonic millisecond time. wallTime maps the time since the last
 * restart onto the game clock's time at that restart, so time spent stopped or before start is
 * never owed. plan() picks the next wake, and after kQuietWakes unseen wakes with covered() true
 * it puts ticks off by at least kQuietSleepMs; catchUp() then advances to the put-off time before
 * catching up to now.
 */
#include "desktop/clockpolicy.h"

#include <algorithm>
#include <chrono>

namespace brisko::desktop {

namespace {

std::int64_t SystemMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

ClockPolicy::ClockPolicy(forms::Clock& clock) : clock_(clock), origin_(SystemMs()) {}

std::int64_t ClockPolicy::monotonic() const { return wall_ ? wall_() : SystemMs() - origin_; }

void ClockPolicy::restart() {
    // Example: at monotonic 5000 with the game clock at 1200, monotonic 5300 gives wallTime 1500.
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

std::int64_t ClockPolicy::wallTime() const { return monotonic() - wallStart_ + wallOffset_; }

void ClockPolicy::catchUp() {
    if (!drives()) return;
    const std::int64_t now = wallTime();
    if (putOffUntil_ >= 0) {
        // Put-off ticks go through advanceTo (observer told false) before catchUpTo now (observer
        // told true).
        const std::int64_t to = std::min(now, putOffUntil_);
        if (observer_) observer_(false, to);
        clock_.advanceTo(to);
    }
    putOffUntil_ = -1;
    if (observer_) observer_(true, now);
    clock_.catchUpTo(now);
}

// A seen wake clears the count; an unseen one adds one.
void ClockPolicy::woke(bool seen) { quietWakes_ = seen ? 0 : quietWakes_ + 1; }

void ClockPolicy::playerActed() { quietWakes_ = 0; }

std::optional<ClockPolicy::Wake> ClockPolicy::plan(const std::function<bool()>& covered) {
    const std::int64_t due = clock_.nextDue();
    if (!drives() || due < 0) return std::nullopt;
    const std::int64_t now = wallTime();
    std::int64_t at = due;
    // One put-off at a time; later plans keep waking no earlier than putOffUntil_.
    if (quietWakes_ >= kQuietWakes && putOffUntil_ < 0 && covered && covered()) {
        // Nothing seen changes behind a cover: sleep, and play the ticks on
        // waking.
        at = std::max(due, now + kQuietSleepMs);
        putOffUntil_ = at;
    } else if (putOffUntil_ >= 0) {
        at = std::max(due, putOffUntil_);
    }
    // An overdue tick gets a delay of 0.
    return Wake{at, std::max<std::int64_t>(at - now, 0)};
}

}  // namespace brisko::desktop
