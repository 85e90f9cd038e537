/*
 * Maps the player's keys and pad buttons to the game's characters through a fixed table of
 * actions, each with its character, default keys and pad buttons. Bindings holds up to two key
 * names per action, and bind keeps each name in one place at most, so presets and the player's
 * edits both go through it. CharacterFor turns a key event into a character by checking, in turn,
 * a held command key, the NEXT focus, the bindings and then the key's own text. PadCharacter reads
 * the table's fixed pad buttons instead of the bindings. Key names are turned into captions for
 * the lines the player reads, such as KeyLine and RebindWarning.
 */
#include "shell/controls.h"

#include <algorithm>

#include "game/codes.h"

namespace brisko::shell {

namespace {

// Count lies past every real button, so it marks an empty pad place in the table below.
constexpr PadButton kNoPad = PadButton::Count;

// The keys the game has always had: the arrows and the keypad walk and
// climb, Z and the keypad's 0 jump, Space throws, Esc and P pause.
constexpr ActionInfo kActions[] = {
    {Action::WalkLeft, "walkLeft", "Walk left", key::kLeft, {}, true, {"ArrowLeft", "Numpad4"}, {PadButton::Left, kNoPad}},
    {Action::WalkRight, "walkRight", "Walk right", key::kRight, {}, true, {"ArrowRight", "Numpad6"},
     {PadButton::Right, kNoPad}},
    {Action::ClimbUp, "climbUp", "Climb up", key::kUp, {}, true, {"ArrowUp", "Numpad8"}, {PadButton::Up, kNoPad}},
    {Action::ClimbDown, "climbDown", "Climb down", key::kDown2, {key::kDown, 0}, true, {"ArrowDown", "Numpad2"},
     {PadButton::Down, kNoPad}},
    {Action::Jump, "jump", "Jump", key::kJump, {}, false, {"KeyZ", "Numpad0"}, {PadButton::South, kNoPad}},
    {Action::Throw, "throw", "Throw an acorn", key::kThrow, {}, false, {"Space", nullptr},
     {PadButton::West, PadButton::East}},
    {Action::Pause, "pause", "Pause", key::kEsc, {key::kPause, key::kPause2}, false, {"Escape", "KeyP"}, {PadButton::Start, kNoPad}},
    // Held, the game runs backwards (shell/extras.h).
    {Action::Rewind, "rewind", "Rewind (hold)", kRewindCode, {}, false, {"Backspace", nullptr},
     {PadButton::LeftShoulder, kNoPad}},
};
// Info and Slot index this table by the enum's value, so its rows must stay in the enum's order;
// the assert checks only the count.
static_assert(std::size(kActions) == kActionCount);

// The enum's value as an index into kActions and into Bindings' places: WalkLeft is 0 and Rewind
// is 7.
std::size_t Slot(Action a) { return static_cast<std::size_t>(a); }

// Keys named as the web names them, beyond letters, digits, the keypad's
// digits and F1..F12.
struct NamedKey {
    // The key's name as the web writes it, matched exactly.
    const char* name;
    // What the player reads for that key.
    const char* caption;
};
constexpr NamedKey kNamedKeys[] = {
    {"ArrowLeft", "Left"},
    {"ArrowRight", "Right"},
    {"ArrowUp", "Up"},
    {"ArrowDown", "Down"},
    {"Space", "Space"},
    {"Enter", "Enter"},
    {"NumpadEnter", "Keypad Enter"},
    {"Escape", "Esc"},
    {"Tab", "Tab"},
    {"Backspace", "Backspace"},
    {"Insert", "Insert"},
    {"Delete", "Delete"},
    {"Home", "Home"},
    {"End", "End"},
    {"PageUp", "Page Up"},
    {"PageDown", "Page Down"},
    {"ShiftLeft", "Left Shift"},
    {"ShiftRight", "Right Shift"},
    {"ControlLeft", "Left Ctrl"},
    {"ControlRight", "Right Ctrl"},
    {"AltLeft", "Left Alt"},
    {"AltRight", "Right Alt"},
    {"NumpadAdd", "Keypad +"},
    {"NumpadSubtract", "Keypad -"},
    {"NumpadMultiply", "Keypad *"},
    {"NumpadDivide", "Keypad /"},
    {"NumpadDecimal", "Keypad ."},
    {"Minus", "-"},
    {"Equal", "="},
    {"BracketLeft", "["},
    {"BracketRight", "]"},
    {"Backslash", "\\"},
    {"Semicolon", ";"},
    {"Quote", "'"},
    {"Backquote", "`"},
    {"Comma", ","},
    {"Period", "."},
    {"Slash", "/"},
};

// A linear, case-sensitive search that returns nullptr for a name not in the table, which KnownKey
// and KeyCaption then try against the patterns.
const NamedKey* FindNamed(std::string_view key) {
    for (const NamedKey& k : kNamedKeys)
        if (key == k.name) return &k;
    return nullptr;
}

// "KeyA" -> 'A', "Digit4" -> '4', "Numpad4" -> '4'; 0 for any other name.
char Suffix(std::string_view key, std::string_view prefix, char lo, char hi) {
    // The length must be exactly the prefix plus one character, so "Key" and "KeyAB" give 0:
    // "Numpad4" has 7 characters against the prefix's 6, and its last one is returned.
    if (key.size() != prefix.size() + 1 || key.substr(0, prefix.size()) != prefix) return 0;
    const char c = key.back();
    // The digit '0' comes back as a nonzero character code, so callers may test the result as a
    // truth value; a lower-case "Keya" falls outside 'A'..'Z' and gives 0.
    return c >= lo && c <= hi ? c : 0;
}

int FunctionKey(std::string_view key) {
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
    int n = 0;
    for (char c : key.substr(1)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    // A leading zero is refused, so "F01" and "F0" give 0 even though their digits parse; "F13"
    // parses to 13, which is out of range, and "F12" gives 12.
    return key[1] != '0' && n >= 1 && n <= 12 ? n : 0;
}

}  // namespace

std::span<const ActionInfo> Actions() { return kActions; }

// There is no bounds check, so only a real Action value may be passed.
const ActionInfo& Info(Action a) { return kActions[Slot(a)]; }

// Matches a settings name such as "walkLeft" exactly; an unknown or differently cased name gives
// nothing.
std::optional<Action> ActionNamed(std::string_view name) {
    for (const ActionInfo& a : kActions)
        if (name == a.name) return a.action;
    return std::nullopt;
}

// Fills every place from the table's default keys, turning a nullptr into "", which marks an empty
// place throughout keys_.
Bindings::Bindings() {
    for (const ActionInfo& a : kActions)
        for (std::size_t i = 0; i < kKeysPerAction; ++i) keys_[Slot(a.action)][i] = a.keys[i] ? a.keys[i] : "";
}

// Empty places are dropped, so a key in place 1 behind an empty place 0 comes out first.
std::vector<std::string> Bindings::keys(Action a) const {
    std::vector<std::string> out;
    for (const std::string& k : keys_[Slot(a)])
        if (!k.empty()) out.push_back(k);
    return out;
}

void Bindings::bind(Action a, std::size_t slot, const std::string& key) {
    // A slot past the last place is ignored without a word.
    if (slot >= kKeysPerAction) return;
    // Clearing the key from every place, the action's own included, before writing it keeps each
    // key in one place at most; an empty name skips this and only clears the place.
    if (!key.empty())
        for (auto& places : keys_)
            for (std::string& k : places)
                if (k == key) k.clear();
    keys_[Slot(a)][slot] = key;
}

std::optional<Action> Bindings::actionOf(std::string_view key) const {
    // Every empty place holds "", so without this check an empty name would match the first action
    // with a free place.
    if (key.empty()) return std::nullopt;
    for (const ActionInfo& a : kActions)
        for (const std::string& k : keys_[Slot(a.action)])
            if (k == key) return a.action;
    return std::nullopt;
}

// Built from keys(), so each action's keys are packed to the front: a key bound only in place 1
// shows in place 0 of the table.
KeyTable TableOf(const Bindings& b) {
    KeyTable t;
    for (const ActionInfo& a : kActions) {
        const std::vector<std::string> keys = b.keys(a.action);
        for (std::size_t i = 0; i < keys.size() && i < kKeysPerAction; ++i) t[Slot(a.action)][i] = keys[i];
    }
    return t;
}

// A quadratic search over at most sixteen names: seen holds each name from its first place, and a
// name goes into twice at its second place, while a third adds nothing more. Empty places are
// skipped. Example: Space under both Jump and Throw gives {"Space"}.
std::vector<std::string> DuplicateKeys(const KeyTable& table) {
    std::vector<std::string> seen, twice;
    for (const auto& places : table)
        for (const std::string& k : places) {
            if (k.empty()) continue;
            if (std::find(seen.begin(), seen.end(), k) == seen.end())
                seen.push_back(k);
            else if (std::find(twice.begin(), twice.end(), k) == twice.end())
                twice.push_back(k);
        }
    return twice;
}

namespace {

// PresetBindings finds a row by its Preset value, and each row's key lists follow the order of
// Actions() because they are indexed by Slot; a nullptr leaves a place empty. The Classic row
// holds the same keys as the defaults in kActions.
constexpr PresetInfo kPresets[] = {
    {Preset::Classic,
     "classic",
     "Classic (keypad and arrows, Z jumps, Space throws)",
     {{{"ArrowLeft", "Numpad4"},
       {"ArrowRight", "Numpad6"},
       {"ArrowUp", "Numpad8"},
       {"ArrowDown", "Numpad2"},
       {"KeyZ", "Numpad0"},
       {"Space", nullptr},
       {"Escape", "KeyP"},
       {"Backspace", nullptr}}}},
    {Preset::Arrows,
     "arrows",
     "Arrows (Space jumps, X throws)",
     {{{"ArrowLeft", nullptr},
       {"ArrowRight", nullptr},
       {"ArrowUp", nullptr},
       {"ArrowDown", nullptr},
       {"Space", nullptr},
       {"KeyX", nullptr},
       {"Escape", "KeyP"},
       {"Backspace", nullptr}}}},
    {Preset::Wasd,
     "wasd",
     "WASD (Space jumps, J or X throws)",
     {{{"KeyA", nullptr},
       {"KeyD", nullptr},
       {"KeyW", nullptr},
       {"KeyS", nullptr},
       {"Space", nullptr},
       {"KeyJ", "KeyX"},
       {"Escape", "KeyP"},
       {"Backspace", nullptr}}}},
};

// "Left or Keypad 4"
std::string KeysText(const Bindings& b, Action a) {
    std::string out;
    // Joins the action's key captions with " or ": ArrowLeft and Numpad4 give "Left or Keypad 4",
    // and an action with no key reads "no key".
    for (const std::string& k : b.keys(a)) out += (out.empty() ? "" : " or ") + KeyCaption(k);
    return out.empty() ? "no key" : out;
}

// The four walk and climb actions' keys, when they make a set a player knows.
std::string MovementSet(const Bindings& b) {
    const std::array<Action, 4> moves{Action::WalkLeft, Action::WalkRight, Action::ClimbUp, Action::ClimbDown};
    // True only when each of the four moves has, at packed position slot, the name at the same
    // index in names; because keys() packs, position 1 exists only when both places are filled.
    const auto all = [&](std::size_t slot, std::array<const char*, 4> names) {
        for (std::size_t i = 0; i < moves.size(); ++i) {
            const auto keys = b.keys(moves[i]);
            if (keys.size() <= slot || keys[slot] != names[i]) return false;
        }
        return true;
    };
    // Arrows in first place with the keypad in second name both sets, while WASD is checked only
    // in first place, so any second keys go unmentioned. Any other mix gives "", and KeyLine then
    // lists each move's keys.
    const bool arrows = all(0, {"ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown"});
    const bool keypad = all(1, {"Numpad4", "Numpad6", "Numpad8", "Numpad2"});
    if (arrows && keypad) return "Arrows or keypad";
    if (arrows) return "Arrows";
    if (all(0, {"KeyA", "KeyD", "KeyW", "KeyS"})) return "W A S D";
    return "";
}

}  // namespace

std::span<const PresetInfo> Presets() { return kPresets; }

// Starts from the Classic defaults, which come back unchanged for a Preset with no row.
Bindings PresetBindings(Preset p) {
    Bindings b;
    for (const PresetInfo& info : kPresets) {
        if (info.preset != p) continue;
        // Every place is cleared first because bind only takes a key from other places; without
        // this, a Classic key such as Numpad4 would stay where the Arrows preset leaves a place
        // empty.
        for (const ActionInfo& a : kActions)
            for (std::size_t i = 0; i < kKeysPerAction; ++i) b.bind(a.action, i, "");
        for (const ActionInfo& a : kActions)
            for (std::size_t i = 0; i < kKeysPerAction; ++i)
                if (const char* k = info.keys[Slot(a.action)][i]) b.bind(a.action, i, k);
    }
    return b;
}

std::string KeyLine(const Bindings& b) {
    std::string line;
    // Parts are joined by three spaces, and Rewind is never listed.
    const auto add = [&line](const std::string& part) { line += (line.empty() ? "" : "   ") + part; };
    const std::string moves = MovementSet(b);
    if (!moves.empty())
        add(moves + ": walk and climb");
    else
        for (Action a : {Action::WalkLeft, Action::WalkRight, Action::ClimbUp, Action::ClimbDown})
            add(KeysText(b, a) + ": " + static_cast<char>(Info(a).caption[0] - 'A' + 'a') + (Info(a).caption + 1));
    add(KeysText(b, Action::Jump) + ": jump");
    add(KeysText(b, Action::Throw) + ": throw an acorn");
    add(KeysText(b, Action::Pause) + ": pause");
    return line;
}

std::string RebindWarning(const Bindings& b, Action a, std::string_view key) {
    // The action that holds the key now; an empty name gives nothing, so the count below always
    // has the key itself to take away.
    const auto owner = b.actionOf(key);
    if (!owner || *owner == a) return "";
    const std::string caption = Info(*owner).caption;
    // The owner's keys less the one bind will take: an owner with Space alone gives 0 and the "no
    // key left" ending.
    const auto left = b.keys(*owner).size() - 1;
    return KeyCaption(key) + " did " + caption + "; now it does " + Info(a).caption + ". " + caption +
           (left == 0 ? " has no key left." : " keeps its other key.");
}

bool KnownKey(std::string_view key) {
    // Uses the same recognizers as KeyCaption, so a known key never reads "?".
    return FindNamed(key) || Suffix(key, "Key", 'A', 'Z') || Suffix(key, "Digit", '0', '9') ||
           Suffix(key, "Numpad", '0', '9') || FunctionKey(key) != 0;
}

std::string KeyCaption(std::string_view key) {
    // The named table is tried first; "NumpadEnter" could not pass the Numpad pattern anyway,
    // since it has more than one character after the prefix.
    if (const NamedKey* k = FindNamed(key)) return k->caption;
    if (const char c = Suffix(key, "Key", 'A', 'Z')) return std::string(1, c);
    if (const char c = Suffix(key, "Digit", '0', '9')) return std::string(1, c);
    if (const char c = Suffix(key, "Numpad", '0', '9')) return std::string("Keypad ") + c;
    // A function key reads as its own name, such as "F5".
    if (FunctionKey(key)) return std::string(key);
    return "?";
}

std::optional<std::int16_t> CharacterFor(const Bindings& b, std::string_view key, char32_t text, bool nextShown,
                                         bool commandHeld) {
    // Checked before everything else, so not even NEXT's Space or Enter is pressed while a command
    // key is held.
    if (commandHeld) return std::nullopt;
    // A focused button is pressed by Space and Enter, as any button is.
    if (nextShown && key == "Space") return key::kThrow;
    if (nextShown && (key == "Enter" || key == "NumpadEnter")) return key::kEnter;
    // A bound key types its action's code, unless the key's own text is one of the action's
    // also-codes, in which case that code is returned; zero entries mark empty places and are
    // skipped, so a text of 0 never matches them.
    if (const auto a = b.actionOf(key)) {
        const ActionInfo& info = Info(*a);
        for (std::int16_t also : info.alsoCodes)
            if (also != 0 && text == static_cast<char32_t>(also)) return also;
        return info.code;
    }
    // The keypad types its digit with NumLock on or off.
    if (const char c = Suffix(key, "Numpad", '0', '9')) return static_cast<std::int16_t>(c);
    // An unbound Escape or Enter types a fixed code, whatever text the keyboard sent.
    if (key == "Escape") return key::kEsc;
    if (key == "Enter" || key == "NumpadEnter") return key::kEnter;
    // One key is one character of the game's 16-bit range.
    if (text == 0 || text > 0x7FFF) return std::nullopt;
    // Example: é (U+00E9) gives 233, while a character above 0x7FFF, such as an emoji, gives
    // nothing.
    return static_cast<std::int16_t>(text);
}

std::optional<std::int16_t> PadCharacter(PadButton button, bool nextShown) {
    // Most actions' second pad place holds Count, so without this check Count would match
    // WalkLeft's row and type its character.
    if (button == kNoPad) return std::nullopt;
    // While NEXT holds the focus, South and Start press it instead of doing Jump and Pause.
    if (nextShown && (button == PadButton::South || button == PadButton::Start)) return key::kEnter;
    // The first action in table order whose pad places hold the button wins; buttons that no row
    // lists, such as North, Back, Guide and Other, type nothing. Pad buttons are fixed and are
    // never read from Bindings.
    for (const ActionInfo& a : kActions)
        if (std::find(a.pad.begin(), a.pad.end(), button) != a.pad.end()) return a.code;
    return std::nullopt;
}

// The codes and also-codes of the four actions flagged walks; ClimbDown has two of them, kDown2
// and kDown.
bool Walks(std::int16_t code) {
    return code == key::kLeft || code == key::kRight || code == key::kUp || code == key::kDown ||
           code == key::kDown2;
}

}  // namespace brisko::shell
