// The controls: what a key or a pad button types, through the player's keys.
#include "shell/controls.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/codes.h"
#include "game/state_dump.h"
#include "playing.h"

namespace {

using brisko::shell::Action;
using brisko::shell::Bindings;
using brisko::shell::CharacterFor;
using brisko::shell::PadButton;
using brisko::shell::PadCharacter;
namespace key = brisko::key;

// One row: a key's name, the text the keyboard reported with it (0 for none), whether NEXT holds
// the focus, and the character expected, empty when nothing is typed.
struct KeyCase {
    const char* key;
    char32_t text;
    bool nextShown;
    std::optional<int> expected;
};

// A bound key types its action's character whatever text came with it, so KeyZ gives '0' for 'z'
// and 'Z' alike. An unbound key types its own text with case kept, so KeyP gives 'p' or 'P'. F1
// and ShiftLeft report no text and type nothing.
TEST(Controls, TheClassicKeysTypeWhatTheGameHasAlwaysHad) {
    const std::vector<KeyCase> cases = {
        {"ArrowLeft", 0, false, '4'},    {"Numpad4", '4', false, '4'},   {"Numpad4", 0, false, '4'},
        {"ArrowDown", 0, false, '2'},    {"Numpad5", 0, false, '5'},     {"Numpad5", '5', false, '5'},
        {"Numpad7", 0, false, '7'},      {"Digit6", '6', false, '6'},    {"KeyZ", 'z', false, '0'},
        {"KeyZ", 'Z', false, '0'},       {"Numpad0", 0, false, '0'},     {"Space", ' ', false, ' '},
        {"Escape", 0, false, 27},        {"KeyP", 'p', false, 'p'},      {"KeyP", 'P', false, 'P'},
        {"Enter", '\r', false, 13},      {"NumpadEnter", 0, false, 13},  {"KeyA", 'a', false, 'a'},
        {"", 0xE9, false, 0xE9},         {"F1", 0, false, std::nullopt}, {"ShiftLeft", 0, false, std::nullopt},
        {"", 0x9999, false, std::nullopt}, {"", 0x1F43F, false, std::nullopt},
        // While NEXT holds the focus, Space and Enter press it.
        {"Space", ' ', true, ' '},       {"Enter", '\r', true, 13},      {"KeyZ", 'z', true, '0'},
    };
    // A default-constructed Bindings is the classic layout, as the presets test checks against
    // Preset::Classic.
    const Bindings classic;
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.nextShown ? " with NEXT shown" : ""));
        const auto got = CharacterFor(classic, c.key, c.text, c.nextShown, false);
        // ASSERT ends the loop on a mismatch, so the value below is read only when both sides hold
        // one.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(*got, *c.expected);
        }
    }
}

// Ctrl+M, Alt+Enter, Ctrl+N: a key held with Ctrl, Alt or Meta is the face's
// command, never a character of the game, whatever it is bound to and
// whatever the keyboard says it typed.
TEST(Controls, AKeyHeldWithACommandKeyTypesNothing) {
    const Bindings classic;
    const std::vector<KeyCase> cases = {
        {"KeyM", 'm', false, {}},    {"KeyZ", 'z', false, {}},   {"ArrowLeft", 0, false, {}},
        {"Escape", 0, false, {}},    {"Numpad4", '4', false, {}}, {"Space", ' ', true, {}},
        {"Enter", '\r', true, {}},   {"", '@', false, {}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_FALSE(CharacterFor(classic, c.key, c.text, c.nextShown, true));
        // Each row does type without the command key, so the empty result above comes from that
        // key alone.
        EXPECT_TRUE(CharacterFor(classic, c.key, c.text, c.nextShown, false)) << "types without the command key";
    }
}

TEST(Controls, ABoundKeyTypesItsActionAndLeavesAnyOther) {
    Bindings b;
    // Space takes Jump's first place from KeyZ. A key serves one action, so Space leaves Throw,
    // whose only key it was.
    b.bind(Action::Jump, 0, "Space");
    EXPECT_EQ(CharacterFor(b, "Space", ' ', false, false), key::kJump);
    EXPECT_EQ(b.keys(Action::Throw), std::vector<std::string>{}) << "Space no longer throws";
    // NEXT's press does not go through the bindings: with NEXT shown, Space still gives Throw's
    // character.
    EXPECT_EQ(CharacterFor(b, "Space", ' ', true, false), key::kThrow) << "yet it still presses NEXT";
    EXPECT_EQ(b.keys(Action::Jump), (std::vector<std::string>{"Space", "Numpad0"}));

    b.bind(Action::Throw, 1, "KeyX");
    EXPECT_EQ(CharacterFor(b, "KeyX", 'x', false, false), key::kThrow);
    // KeyQ replaces KeyP in Pause's second place, so KeyP falls back to typing its own letter.
    b.bind(Action::Pause, 1, "KeyQ");
    EXPECT_EQ(CharacterFor(b, "KeyQ", 'q', false, false), key::kEsc);
    EXPECT_EQ(CharacterFor(b, "KeyP", 'p', false, false), 'p') << "an unbound key types its own character";
    // An empty name clears the place.
    b.bind(Action::Pause, 1, "");
    EXPECT_EQ(b.keys(Action::Pause), std::vector<std::string>{"Escape"});
    // Place 5 is out of range and nothing is bound; KeyQ, cleared above, stays unbound.
    b.bind(Action::Pause, 5, "KeyQ");
    EXPECT_FALSE(b.actionOf("KeyQ")) << "there is no sixth place";
}

// The second argument turns South and Start into Enter. North, and Count, which ends the enum,
// give nothing.
TEST(Controls, PadButtons) {
    EXPECT_EQ(PadCharacter(PadButton::Left, false), key::kLeft);
    EXPECT_EQ(PadCharacter(PadButton::Down, false), key::kDown2);
    EXPECT_EQ(PadCharacter(PadButton::South, false), key::kJump);
    EXPECT_EQ(PadCharacter(PadButton::South, true), key::kEnter);
    EXPECT_EQ(PadCharacter(PadButton::West, false), key::kThrow);
    EXPECT_EQ(PadCharacter(PadButton::East, true), key::kThrow);
    EXPECT_EQ(PadCharacter(PadButton::Start, false), key::kEsc);
    EXPECT_EQ(PadCharacter(PadButton::Start, true), key::kEnter);
    EXPECT_FALSE(PadCharacter(PadButton::North, false));
    EXPECT_FALSE(PadCharacter(PadButton::Count, false));
}

TEST(Controls, KeyNamesAndCaptions) {
    using brisko::shell::KeyCaption;
    using brisko::shell::KnownKey;
    // Accepted: Key with one capital, Digit or Numpad with one digit, Arrow with a direction, and
    // F1 to F12 without a leading zero.
    for (const char* k : {"KeyA", "KeyZ", "Digit0", "Numpad9", "ArrowUp", "Space", "F1", "F12", "Slash"})
        EXPECT_TRUE(KnownKey(k)) << k;
    for (const char* k : {"", "Key", "Keya", "KeyAA", "F0", "F13", "F01", "Numpad10", "Arrow"})
        EXPECT_FALSE(KnownKey(k)) << k;
    EXPECT_EQ(KeyCaption("ArrowLeft"), "Left");
    EXPECT_EQ(KeyCaption("Numpad4"), "Keypad 4");
    EXPECT_EQ(KeyCaption("KeyW"), "W");
    EXPECT_EQ(KeyCaption("Nonsense"), "?");
    // Every default key of every action must be a known name; a null entry is a place with no
    // default key.
    for (const auto& a : brisko::shell::Actions())
        for (const char* k : a.keys) {
            if (k) {
                EXPECT_TRUE(KnownKey(k)) << a.name << " has a default key of an unknown name: " << k;
            }
        }
}

TEST(Controls, PresetsAndTheKeyLine) {
    using brisko::shell::KeyLine;
    using brisko::shell::Preset;
    using brisko::shell::PresetBindings;
    EXPECT_EQ(PresetBindings(Preset::Classic), Bindings());
    // Movement keys that form one group share a single item, and items are joined by three spaces.
    EXPECT_EQ(KeyLine(Bindings()),
              "Arrows or keypad: walk and climb   Z or Keypad 0: jump   Space: throw an acorn   Esc or P: pause");
    const Bindings arrows = PresetBindings(Preset::Arrows);
    EXPECT_EQ(CharacterFor(arrows, "Space", ' ', false, false), key::kJump);
    EXPECT_EQ(CharacterFor(arrows, "KeyX", 'x', false, false), key::kThrow);
    // The Arrows preset leaves the keypad unbound, so Numpad4 types its digit like any unbound
    // key.
    EXPECT_EQ(CharacterFor(arrows, "Numpad4", '4', false, false), '4') << "the keypad still types its digit";
    EXPECT_EQ(KeyLine(arrows), "Arrows: walk and climb   Space: jump   X: throw an acorn   Esc or P: pause");
    const Bindings wasd = PresetBindings(Preset::Wasd);
    EXPECT_EQ(CharacterFor(wasd, "KeyW", 'w', false, false), key::kUp);
    EXPECT_EQ(CharacterFor(wasd, "KeyJ", 'j', false, false), key::kThrow);
    EXPECT_EQ(KeyLine(wasd), "W A S D: walk and climb   Space: jump   J or X: throw an acorn   Esc or P: pause");
    Bindings odd = wasd;
    // E breaks the W A S D group, so each movement action is listed alone; Pause, with both places
    // cleared, is shown as "no key" rather than dropped.
    odd.bind(Action::ClimbUp, 0, "KeyE");
    odd.bind(Action::Pause, 0, "");
    odd.bind(Action::Pause, 1, "");
    EXPECT_EQ(KeyLine(odd),
              "A: walk left   D: walk right   E: climb up   S: climb down   Space: jump   J or X: throw an acorn   "
              "no key: pause");
}

TEST(Controls, KeysUsedTwiceAreNamedOnce) {
    using brisko::shell::DuplicateKeys;
    using brisko::shell::KeyTable;
    using brisko::shell::TableOf;
    EXPECT_TRUE(DuplicateKeys(TableOf(Bindings())).empty());
    KeyTable t = TableOf(Bindings());
    // A KeyTable row is indexed by the action's enum value and holds the key names of its places.
    const auto at = [](Action a) { return static_cast<std::size_t>(a); };
    t[at(Action::Jump)][1] = "Space";  // also Throw's
    t[at(Action::Pause)][0] = "KeyZ";  // also Jump's
    t[at(Action::Pause)][1] = "Space";  // a third time
    // Space, used three times, and KeyZ, used twice, are each named once.
    EXPECT_EQ(DuplicateKeys(t), (std::vector<std::string>{"Space", "KeyZ"}));
    t[at(Action::ClimbUp)] = {"", ""};
    t[at(Action::ClimbDown)] = {"", ""};
    // Four empty places are now in the table, yet only the two keys are reported.
    EXPECT_EQ(DuplicateKeys(t).size(), 2u) << "empty places clash with nothing";
}

// Level 1 played by a player at each preset's keys: walk, climb, jump and
// throw, each held a while, end in the same game as at the classic keys.
TEST(Controls, EveryPresetPlaysLevelOneAsTheClassicKeysDo) {
    using brisko::shell::Preset;
    using brisko::shell::PresetBindings;
    // A fresh face at the given bindings passes the title card and level 1's interlude. It then
    // holds each action's first key for 400 ms and rests 200 ms. With press false, the releases
    // and waits still run with nothing pressed.
    const auto play = [](const Bindings& b, bool press) {
        brisko::shell::testing::Face face;
        face.session.bindings() = b;
        face.next();  // the title card
        face.next();  // level 1's interlude
        face.wait(500);
        int id = 1;
        for (Action a : {Action::WalkRight, Action::WalkRight, Action::ClimbUp, Action::WalkLeft, Action::Jump,
                         Action::Throw, Action::ClimbDown, Action::Jump}) {
            // front() needs each preset to bind a key to every action in this list.
            const std::string key = b.keys(a).front();
            if (press) face.session.pressNamedKey(++id, key, 0, false, false);
            face.wait(400);
            face.session.releaseKey(id, false);
            face.wait(200);
        }
        return brisko::StateHash(face.game());
    };
    const std::uint64_t classic = play(Bindings(), true);
    // Unless the key-less game differs, equal hashes below would show nothing about the keys.
    EXPECT_NE(classic, play(Bindings(), false)) << "the keys moved Brisko";
    for (Preset p : {Preset::Arrows, Preset::Wasd}) {
        SCOPED_TRACE(static_cast<int>(p));
        EXPECT_EQ(play(PresetBindings(p), true), classic);
    }
}

}  // namespace

// The warning names the action that loses the key and whether that action keeps another.
TEST(Controls, RebindingWarnsOfAKeyTakenFromAnotherAction) {
    using brisko::shell::RebindWarning;
    const Bindings classic;
    // Space throws; given to Jump it leaves Throw with nothing.
    EXPECT_EQ(RebindWarning(classic, Action::Jump, "Space"),
              "Space did Throw an acorn; now it does Jump. Throw an acorn has no key left.");
    // Left walks left, as does Keypad 4: taking one leaves the other.
    EXPECT_EQ(RebindWarning(classic, Action::Jump, "ArrowLeft"),
              "Left did Walk left; now it does Jump. Walk left keeps its other key.");
    EXPECT_EQ(RebindWarning(classic, Action::Jump, "KeyZ"), "") << "Z jumps already";
    EXPECT_EQ(RebindWarning(classic, Action::Jump, "KeyQ"), "") << "Q is free";
    // What the warning foretells is what binding does.
    Bindings b = classic;
    b.bind(Action::Jump, 0, "Space");
    EXPECT_TRUE(b.keys(Action::Throw).empty());
    EXPECT_EQ(b.actionOf("Space"), Action::Jump);
}
