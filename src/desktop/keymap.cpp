#include "desktop/keymap.h"

#include "game/codes.h"

namespace brisko::desktop {

std::optional<std::int16_t> KeyToChar(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
    switch (qtKey) {
        // Arrows: the keypad with NumLock off, or a laptop's arrow keys.
        case Qt::Key_Up:
            return key::kUp;
        case Qt::Key_Left:
            return key::kLeft;
        case Qt::Key_Right:
            return key::kRight;
        case Qt::Key_Down:
            return key::kDown2;
        case Qt::Key_Escape:
            return key::kEsc;
        // Space and Enter also press a focused button, whatever text comes with them.
        case Qt::Key_Space:
            return key::kThrow;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return key::kEnter;
        default:
            break;
    }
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
