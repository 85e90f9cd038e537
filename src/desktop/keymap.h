// Turning Qt's key events into the keys every face names alike
// (shell/controls.h), and into the characters the game reacts to.
#pragma once

#include <QString>
#include <Qt>
#include <cstdint>
#include <optional>
#include <string>

#include "shell/controls.h"

namespace brisko::desktop {

// The name of the key a key event comes from ("ArrowLeft", "Numpad4",
// "KeyZ", "Digit6", "Space"), or "" for a key without one. The keypad's
// keys keep their names with NumLock off, when Qt reports them as arrows,
// Clear and Insert. Letters are named by what the key types in the
// keyboard's layout.
std::string KeyName(int qtKey, Qt::KeyboardModifiers modifiers);

// The first character a key event's text holds (0 for none).
char32_t KeyText(const QString& text);

// The character a key event types for the game through `bindings`, or
// nothing for a key that types no character (shell::CharacterFor);
// `commandHeld`: Ctrl, Alt or Meta is held, the key is a command.
std::optional<std::int16_t> KeyToChar(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text,
                                      const shell::Bindings& bindings = {}, bool nextShown = false,
                                      bool commandHeld = false);

}  // namespace brisko::desktop
