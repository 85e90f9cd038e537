// The controls: what the player's keys and pad buttons do, for every face.
//
// The game reacts to characters ("4", "6", "8", "2", "0", Space, Esc, P).
// The player thinks in actions: walk left, jump, throw. This table joins the
// two: every action, the character it types, the keys it has by default and
// the pad button that does it. A key is named the same way on every face, by
// the names of the web's KeyboardEvent.code ("ArrowLeft", "Numpad4", "KeyZ",
// "Space", "Escape", "Enter"): the desktop turns its key events into these
// names, the page takes them as they come.
//
// A key bound to an action types the action's character (or, where the key's
// own character is another one that does the same, that one: P types "p").
// Any other key types
// its own character, as the game has always had it: the top row's digits and
// P reach the game just as the keypad's do, and a keypad digit types its digit
// whether NumLock is on or off. While the NEXT button holds the focus, Space
// and Enter press it, whatever they are bound to.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brisko::shell {

enum class Action { WalkLeft, WalkRight, ClimbUp, ClimbDown, Jump, Throw, Pause, Rewind };
inline constexpr int kActionCount = 8;

// What the rewind's keys "type": no character of the game's, a word to the
// session (Session::pressKey) that the player holds the rewind.
inline constexpr std::int16_t kRewindCode = -2;

// A pad's buttons in the usual layout, named by where they sit.
enum class PadButton { South, East, West, North, Back, Guide, Start, Up, Down, Left, Right, LeftShoulder, Other, Count };

struct ActionInfo {
    Action action;
    const char* name;         // the settings' name: "walkLeft"
    const char* caption;      // what the player reads: "Walk left"
    std::int16_t code;        // the character it types
    std::array<std::int16_t, 2> alsoCodes;  // other characters that do the same (0: none)
    bool walks;               // held down, it walks or climbs on every movement tick
    std::array<const char*, 2> keys;  // the keys it has by default (nullptr: none)
    std::array<PadButton, 2> pad;     // the pad buttons that do it (Count: none)
};

// Every action, in the order the player reads them.
std::span<const ActionInfo> Actions();
const ActionInfo& Info(Action a);
std::optional<Action> ActionNamed(std::string_view name);

// The most keys one action holds.
inline constexpr std::size_t kKeysPerAction = 2;

// Which keys do which action. A key does one action at most: binding it to
// one takes it from any other.
class Bindings {
  public:
    // The keys the game has always had (Classic).
    Bindings();

    // The keys of `a`, first to last; empty names are left out.
    std::vector<std::string> keys(Action a) const;
    // Gives `a` the key `key` in place `slot` (0 or 1); an empty name clears
    // the place. The key leaves any other action it did.
    void bind(Action a, std::size_t slot, const std::string& key);
    // The action a key does, if any.
    std::optional<Action> actionOf(std::string_view key) const;

    bool operator==(const Bindings&) const = default;

  private:
    std::array<std::array<std::string, kKeysPerAction>, kActionCount> keys_;
};

// The keys of every action as the player edits them (View > Controls): by
// action in the order of Actions(), each place a key's name or "" for none.
using KeyTable = std::array<std::array<std::string, kKeysPerAction>, kActionCount>;
KeyTable TableOf(const Bindings& b);
// The keys a table holds in more than one place, each named once, in the
// order their second places come: the player is warned of them, and the table is not taken
// while any is left.
std::vector<std::string> DuplicateKeys(const KeyTable& table);

// The sets of keys a player can start from (View > Controls).
enum class Preset { Classic, Arrows, Wasd };
struct PresetInfo {
    Preset preset;
    const char* name;     // "classic"
    const char* caption;  // "Classic (keypad and arrows)"
    std::array<std::array<const char*, kKeysPerAction>, kActionCount> keys;  // by action, as Actions()
};
std::span<const PresetInfo> Presets();
Bindings PresetBindings(Preset p);

// The keys in use in one line, for a player to read: "Arrows or keypad: walk
// and climb  Z or Keypad 0: jump  Space: throw an acorn  Esc or P: pause".
std::string KeyLine(const Bindings& b);

// What giving `key` to `a` takes from another action, for the player to read
// (a key does one action at most): "Space did Throw an acorn; now it does
// Jump. Throw an acorn has no key left." Empty when the key is free, or `a`'s
// already.
std::string RebindWarning(const Bindings& b, Action a, std::string_view key);

// A key's name the way every face writes it, for a key the faces know:
// letters "KeyA".."KeyZ", digits "Digit0".."Digit9", "Numpad0".."Numpad9",
// "ArrowLeft", "Space", "Enter", "NumpadEnter", "Escape", "Tab",
// "Backspace", "F1".."F12" and the punctuation keys of the web's names.
bool KnownKey(std::string_view key);
// What the player reads for a key: "Left", "Keypad 4", "Z", "Space".
std::string KeyCaption(std::string_view key);

// What a key typed: the character for the game, or nothing.
//   key          the key's name ("" when the face cannot name it)
//   text         the character the keyboard says the key typed (0 for none)
//   nextShown    the NEXT button holds the focus
//   commandHeld  Ctrl, Alt or Meta is held with the key: a key so held is a
//                command of the face (a menu's shortcut) and types nothing
std::optional<std::int16_t> CharacterFor(const Bindings& b, std::string_view key, char32_t text, bool nextShown,
                                         bool commandHeld);

// What a pad button types: `nextShown` as above (South and Start press NEXT).
std::optional<std::int16_t> PadCharacter(PadButton button, bool nextShown);

// Whether a character walks or climbs (the held-key rule).
bool Walks(std::int16_t code);

}  // namespace brisko::shell
