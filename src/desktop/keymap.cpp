#include "desktop/keymap.h"

namespace brisko::desktop {

std::optional<std::int16_t> KeyToChar(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
    switch (qtKey) {
        // Arrows: the keypad with NumLock off, or a laptop's arrow keys.
        case Qt::Key_Up:
            return std::int16_t{'8'};
        case Qt::Key_Left:
            return std::int16_t{'4'};
        case Qt::Key_Right:
            return std::int16_t{'6'};
        case Qt::Key_Down:
            return std::int16_t{'2'};
        case Qt::Key_Escape:
            return std::int16_t{27};
        default:
            break;
    }
    // The keypad's middle key and its zero with NumLock off.
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey == Qt::Key_Clear) return std::int16_t{'5'};
        if (qtKey == Qt::Key_Insert) return std::int16_t{'0'};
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
