// Smooth walking: the keys held down, and the character each movement tick
// is to find waiting.
//
// The game takes one step for each walk or climb character typed, so left to
// the keyboard's repeat a held key takes a step, stands for the repeat delay
// and only then walks. While a walk or climb key (one that types 4, 6, 8, 2
// or 5) is held, the window asks before every movement tick for the
// character to type, and the system's repeats of that key are swallowed.
// The newest key held wins; let go, the one held before it takes over. Other
// keys (jump, throw, pause, NEXT's Space and Enter) keep their own repeats.
//
// The characters go the ordinary way of a key (forms::Scene::routeKey), so
// the game cannot tell them from typed ones. Turned off, every key event is
// typed as it comes, the system's repeat included.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace brisko::shell {

class HeldKeys {
  public:
    // Whether `code` walks or climbs.
    static bool Walks(std::int16_t code);

    void setEnabled(bool on);
    bool enabled() const { return enabled_; }

    // A key went down (`autoRepeat`: the system's repeat of a key held);
    // `key` names the physical key, `code` is the character it types. The
    // result says whether the press is to be typed now.
    bool press(int key, std::int16_t code, bool autoRepeat);
    // A key came up; the system's repeat sends releases of its own, which
    // change nothing.
    void release(int key, bool autoRepeat);
    // Every key counts as up, as when the window loses the keyboard.
    void releaseAll();

    // Whether a walk or climb key is held: the movement ticks must ask.
    bool holding() const { return !held_.empty(); }
    // Called just before every movement tick while holding(): the character
    // to type, or nothing. A key pressed since the last tick has already
    // been typed by its press.
    std::optional<std::int16_t> beforeMoveTick();

  private:
    struct Held {
        int key;
        std::int16_t code;
    };
    std::vector<Held> held_;  // oldest first
    bool typedSinceTick_ = false;
    bool enabled_ = true;
};

}  // namespace brisko::shell
