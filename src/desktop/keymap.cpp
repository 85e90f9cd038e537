#include "desktop/keymap.h"

#include "game/codes.h"

namespace brisko::desktop {

namespace {

// Keys that stand for a character of the game whatever text they bring: the
// arrows (the keypad with NumLock off, or a laptop's arrow keys), Z, a jump
// key beside a laptop's arrows, Escape, and Space and Enter, which also press
// a focused button.
struct NamedKey {
    int qtKey;
    std::int16_t code;
};
constexpr NamedKey kNamedKeys[] = {
    {Qt::Key_Up, key::kUp},        {Qt::Key_Left, key::kLeft},   {Qt::Key_Right, key::kRight},
    {Qt::Key_Down, key::kDown2},   {Qt::Key_Escape, key::kEsc},  {Qt::Key_Space, key::kThrow},
    {Qt::Key_Return, key::kEnter}, {Qt::Key_Enter, key::kEnter}, {Qt::Key_Z, key::kJump},
};

}  // namespace

std::optional<std::int16_t> KeyToChar(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
    for (const auto& [qt, code] : kNamedKeys)
        if (qt == qtKey) return code;
    // The keypad's middle key and its zero with NumLock off.
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey == Qt::Key_Clear) return key::kDown;
        if (qtKey == Qt::Key_Insert) return key::kJump;
    }
    if (text.isEmpty()) return std::nullopt;
    // One key event is one character; a code beyond the game's 16-bit
    // character range cannot be one of its keys.
    const QChar first = text.at(0);
    const char16_t code = first.unicode();
    if (first.isSurrogate() || code == 0 || code > 0x7FFF) return std::nullopt;
    return static_cast<std::int16_t>(code);
}

}  // namespace brisko::desktop
