// What a gamepad types: its buttons and left stick turned into the game's
// characters, as key presses and releases the window handles the way it
// handles the keyboard's (shell/heldkeys.h holds the walking ones down).
//
//   D-pad or left stick   4, 6, 8, 2: walk and climb
//   south button (A)      0: jump
//   west or east button   Space: throw an acorn
//   Start                 Esc: pause
//
// While the NEXT button holds the focus, A and Start press it as Enter
// does. The stick gives one direction at a time, the one it leans furthest
// towards; it takes a direction past kOn and lets go only below kOff, so a
// stick resting near the line does not flicker between held and let go.
//
// Each button and the stick is a key of its own, with an id no keyboard key
// has, so a pad and the keyboard can hold keys at the same time.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "shell/controls.h"

namespace brisko::shell {

class PadMap {
  public:
    // A pad's buttons in the usual layout, named by where they sit; what
    // each does is the controls' table (shell/controls.h).
    using Button = PadButton;
    enum class Axis { LeftX, LeftY, Other };

    // A key going down or coming up: `key` names it for HeldKeys, `code` is
    // the character it types.
    struct Key {
        int key;
        std::int16_t code;
        bool down;
        bool operator==(const Key&) const = default;
    };

    // How far the stick must lean (of 32767) to take a direction, and how
    // far back it must come to let it go.
    static constexpr int kOn = 16000, kOff = 9000;

    // `pad` tells several pads' keys apart (0, 1, ...).
    explicit PadMap(int pad = 0) : pad_(pad) {}

    // A button went down or up; `nextShown`: the NEXT button holds the focus.
    std::vector<Key> button(Button b, bool down, bool nextShown);
    // The left stick moved along an axis (-32768 to 32767, down positive).
    std::vector<Key> axis(Axis a, int value);
    // Every key held comes up, as when the pad goes away.
    std::vector<Key> releaseAll();

    // Whether a key id is a pad's.
    static bool IsPadKey(int key) { return key <= kKeyBase; }

  private:
    static constexpr int kKeyBase = -1000;  // Session::kPadKeyBase
    static constexpr int kSlots = static_cast<int>(Button::Count) + 1;  // the buttons and the stick
    int keyId(int slot) const { return kKeyBase - pad_ * kSlots - slot; }
    std::int16_t stickCode() const;

    int pad_;
    // The character each button down typed (0: up or types nothing).
    std::array<std::int16_t, static_cast<std::size_t>(Button::Count)> down_{};
    int x_ = 0, y_ = 0;
    // The stick's direction: one of the walk characters, or 0.
    std::int16_t stick_ = 0;
};

}  // namespace brisko::shell
