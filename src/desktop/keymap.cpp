/*
 * Turns a Qt key event into a key name and the first character it types, then hands both, with the
 * player's bindings, to shell::CharacterFor. Digits, letters and F1 to F12 are named by counting
 * along Qt's consecutive key codes; other keys are looked up in tables, the keypad table first
 * when Qt sets the keypad modifier, so keypad keys keep their Numpad names with NumLock off.
 */
#include "desktop/keymap.h"

#include <QList>

namespace brisko::desktop {

namespace {

struct Named {
    int qtKey;
    const char* name;
};

// The keypad's keys as Qt reports them with NumLock off, by the digit they
// carry.
constexpr Named kKeypadOff[] = {
    {Qt::Key_Insert, "Numpad0"}, {Qt::Key_End, "Numpad1"},    {Qt::Key_Down, "Numpad2"},
    {Qt::Key_PageDown, "Numpad3"}, {Qt::Key_Left, "Numpad4"},  {Qt::Key_Clear, "Numpad5"},
    {Qt::Key_Right, "Numpad6"},  {Qt::Key_Home, "Numpad7"},    {Qt::Key_Up, "Numpad8"},
    {Qt::Key_PageUp, "Numpad9"}, {Qt::Key_Delete, "NumpadDecimal"}, {Qt::Key_Period, "NumpadDecimal"},
    {Qt::Key_Comma, "NumpadDecimal"}, {Qt::Key_Plus, "NumpadAdd"}, {Qt::Key_Minus, "NumpadSubtract"},
    {Qt::Key_Asterisk, "NumpadMultiply"}, {Qt::Key_Slash, "NumpadDivide"}, {Qt::Key_Enter, "NumpadEnter"},
};

// Qt::Key_Enter is named "NumpadEnter" here too, so it keeps that name even without the keypad
// modifier.
constexpr Named kNamed[] = {
    {Qt::Key_Left, "ArrowLeft"},   {Qt::Key_Right, "ArrowRight"},     {Qt::Key_Up, "ArrowUp"},
    {Qt::Key_Down, "ArrowDown"},   {Qt::Key_Space, "Space"},          {Qt::Key_Return, "Enter"},
    {Qt::Key_Enter, "NumpadEnter"}, {Qt::Key_Escape, "Escape"},       {Qt::Key_Tab, "Tab"},
    {Qt::Key_Backspace, "Backspace"}, {Qt::Key_Insert, "Insert"},     {Qt::Key_Delete, "Delete"},
    {Qt::Key_Home, "Home"},        {Qt::Key_End, "End"},              {Qt::Key_PageUp, "PageUp"},
    {Qt::Key_PageDown, "PageDown"}, {Qt::Key_Shift, "ShiftLeft"},     {Qt::Key_Control, "ControlLeft"},
    {Qt::Key_Alt, "AltLeft"},      {Qt::Key_Minus, "Minus"},          {Qt::Key_Equal, "Equal"},
    {Qt::Key_BracketLeft, "BracketLeft"}, {Qt::Key_BracketRight, "BracketRight"},
    {Qt::Key_Backslash, "Backslash"}, {Qt::Key_Semicolon, "Semicolon"}, {Qt::Key_Apostrophe, "Quote"},
    {Qt::Key_QuoteLeft, "Backquote"}, {Qt::Key_Comma, "Comma"},       {Qt::Key_Period, "Period"},
    {Qt::Key_Slash, "Slash"},
};

// A linear search where the first match wins; nullptr lets KeyName try the next table.
const char* Find(const Named* table, std::size_t n, int qtKey) {
    for (std::size_t i = 0; i < n; ++i)
        if (table[i].qtKey == qtKey) return table[i].name;
    return nullptr;
}

}  // namespace

std::string KeyName(int qtKey, Qt::KeyboardModifiers modifiers) {
    // Qt::Key_4 gives "Numpad4" with the keypad modifier and "Digit4" without it.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return ((modifiers & Qt::KeypadModifier) ? "Numpad" : "Digit") + std::string(1, char('0' + (qtKey - Qt::Key_0)));
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return "Key" + std::string(1, char('A' + (qtKey - Qt::Key_A)));
    // Qt::Key_F5 gives 5 - 1 + 1... that is, F5 minus F1 plus one, which is 5, so "F5"; F13 and
    // above fall through to the tables.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return "F" + std::to_string(qtKey - Qt::Key_F1 + 1);
    // Qt::Key_Left with the keypad modifier gives "Numpad4"; without it, kNamed gives "ArrowLeft".
    if (modifiers & Qt::KeypadModifier)
        if (const char* n = Find(kKeypadOff, std::size(kKeypadOff), qtKey)) return n;
    if (const char* n = Find(kNamed, std::size(kNamed), qtKey)) return n;
    return {};
}

char32_t KeyText(const QString& text) {
    if (text.isEmpty()) return 0;
    // Two UTF-16 units keep a surrogate pair whole, so a character outside the Basic Multilingual
    // Plane decodes to one code point.
    const QList<uint> ucs4 = text.left(2).toUcs4();
    return ucs4.isEmpty() ? 0 : static_cast<char32_t>(ucs4.front());
}

std::optional<std::int16_t> KeyToChar(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text,
                                      const shell::Bindings& bindings, bool nextShown, bool commandHeld) {
    return shell::CharacterFor(bindings, KeyName(qtKey, modifiers), KeyText(text), nextShown, commandHeld);
}

}  // namespace brisko::desktop
