// Turning key events into the characters the game reacts to.
#pragma once

#include <QString>
#include <Qt>
#include <cstdint>
#include <optional>

namespace brisko::desktop {

// The character code a key event types for the game's key handler, or nothing
// for a key that types no character.
//
// The keypad with NumLock on types its digits; with NumLock off its keys
// arrive as arrows, Clear and Insert, and the plain arrow keys of a laptop
// keyboard do the same work: all of them become "8", "4", "6", "2", "5", "0".
// Z (or z) jumps too, for a keyboard without a keypad.
// Escape is key::kEsc whatever text the platform attaches to it. Any other key types
// the first character of its text.
std::optional<std::int16_t> KeyToChar(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text);

}  // namespace brisko::desktop
