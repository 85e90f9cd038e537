/*
 * Tracks held walk and climb keys, newest last, and decides whether each press is typed and what a
 * movement tick types. Keys that do not walk, and every key while turned off, pass straight
 * through.
 */
#include "shell/heldkeys.h"

#include <algorithm>

#include "shell/controls.h"

namespace brisko::shell {

bool HeldKeys::Walks(std::int16_t code) { return shell::Walks(code); }

void HeldKeys::setEnabled(bool on) {
    enabled_ = on;
    releaseAll();
}

bool HeldKeys::press(int key, std::int16_t code, bool autoRepeat) {
    if (!enabled_ || !Walks(code)) return true;
    const auto it = std::find_if(held_.begin(), held_.end(), [key](const Held& h) { return h.key == key; });
    // The system's repeat of a key already held is swallowed, because the ticks type for it.
    if (autoRepeat && it != held_.end()) return false;
    if (it != held_.end()) held_.erase(it);
    held_.push_back({key, code});
    typedSinceTick_ = true;
    return true;
}

void HeldKeys::release(int key, bool autoRepeat) {
    if (autoRepeat) return;
    const auto it = std::find_if(held_.begin(), held_.end(), [key](const Held& h) { return h.key == key; });
    if (it == held_.end()) return;
    // The key typed since the last tick is gone; one held before it has not
    // typed since.
    if (std::next(it) == held_.end()) typedSinceTick_ = false;
    held_.erase(it);
}

void HeldKeys::releaseAll() {
    held_.clear();
    typedSinceTick_ = false;
}

std::optional<std::int16_t> HeldKeys::beforeMoveTick() {
    const bool typed = typedSinceTick_;
    typedSinceTick_ = false;
    // A press since the last tick already typed its step, so this tick types nothing.
    if (held_.empty() || typed) return std::nullopt;
    return held_.back().code;
}

}  // namespace brisko::shell
