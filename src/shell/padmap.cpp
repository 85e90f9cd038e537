/*
 * Turns gamepad button and left-stick events into key presses and releases for the window. Each
 * button slot remembers the character its press typed, so its release carries that same code even
 * if the focus has changed since. The stick is one extra slot after the buttons: axis stores the
 * new coordinate, stickCode picks a single direction with hysteresis, and a change of direction
 * releases the old one before pressing the new one.
 */
#include "shell/padmap.h"

#include <cstdlib>

#include "game/codes.h"

namespace brisko::shell {

std::vector<PadMap::Key> PadMap::button(Button b, bool down, bool nextShown) {
    if (b == Button::Count) return {};
    const int slot = static_cast<int>(b);
    std::int16_t& held = down_[static_cast<std::size_t>(slot)];
    if (down) {
        // A second down with no up between emits nothing, so a held button types only once.
        if (held != 0) return {};  // already down: a pad has no repeat of its own
        // A button that types nothing stores 0, so its later up emits nothing as well.
        held = PadCharacter(b, nextShown).value_or(0);
        if (held == 0) return {};
        return {{keyId(slot), held, true}};
    }
    if (held == 0) return {};
    const Key up{keyId(slot), held, false};
    held = 0;
    return {up};
}

std::int16_t PadMap::stickCode() const {
    const int ax = std::abs(x_), ay = std::abs(y_);
    // The direction the stick holds now, if it still leans past kOff.
    int along = 0;
    if (stick_ == key::kLeft) along = -x_;
    if (stick_ == key::kRight) along = x_;
    if (stick_ == key::kUp) along = -y_;
    if (stick_ == key::kDown2) along = y_;
    // The direction it leans furthest towards, if past kOn.
    std::int16_t leaning = 0;
    int lean = 0;
    if (ax >= ay && ax > kOn) {
        leaning = x_ < 0 ? key::kLeft : key::kRight;
        lean = ax;
    } else if (ay > ax && ay > kOn) {
        leaning = y_ < 0 ? key::kUp : key::kDown2;
        lean = ay;
    }
    // The held direction stays while it leans past kOff and nothing leans further: stick_ kRight
    // with x_ 12000 and y_ 20000 gives along 12000, above kOff, but lean 20000 is larger, so the
    // stick turns to kDown2.
    if (stick_ != 0 && along > kOff && (leaning == 0 || lean <= along)) return stick_;
    return leaning;
}

std::vector<PadMap::Key> PadMap::axis(Axis a, int value) {
    if (a == Axis::LeftX)
        x_ = value;
    else if (a == Axis::LeftY)
        y_ = value;
    else
        return {};
    const std::int16_t now = stickCode();
    if (now == stick_) return {};
    std::vector<Key> out;
    const int id = keyId(kSlots - 1);
    if (stick_ != 0) out.push_back({id, stick_, false});
    if (now != 0) out.push_back({id, now, true});
    stick_ = now;
    return out;
}

std::vector<PadMap::Key> PadMap::releaseAll() {
    std::vector<Key> out;
    for (std::size_t i = 0; i < down_.size(); ++i) {
        if (down_[i] != 0) out.push_back({keyId(static_cast<int>(i)), down_[i], false});
        down_[i] = 0;
    }
    if (stick_ != 0) out.push_back({keyId(kSlots - 1), stick_, false});
    stick_ = 0;
    x_ = y_ = 0;
    return out;
}

}  // namespace brisko::shell
