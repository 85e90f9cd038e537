// The soak: a long stream of everything a player can do to the game (every
// character the keyboard can send, NEXT, every menu item but Exit, pauses and
// clock advances of any length), played from start-up, with the rules the
// game keeps checked after every input.
//
// The stream is deterministic: the same seed gives the same inputs on every
// platform, and so (the core being deterministic) the same game.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "game/frmBrisko.h"
#include "script/script.h"

namespace brisko::soak {

// SplitMix64: a small generator whose output is fixed by its definition, so a
// seed means the same stream everywhere.
class Prng {
  public:
    explicit Prng(std::uint64_t seed) : s_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A whole number in [0, n), n > 0.
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(next() % n); }

  private:
    std::uint64_t s_;
};

// One thing the player does.
enum class Kind : std::uint8_t {
    Key,        // a character typed to whatever holds the focus (value: the code)
    Next,       // a click on the NEXT button, when it is shown
    Menu,       // a menu item chosen (value: index into MenuNames())
    Wait,       // the clock advanced by `value` ms, every tick on time
    Stall,      // the clock brought `value` ms on at once, as after a stall
    LostFocus,  // the key button loses the focus (a click elsewhere)
    Layout,     // not a player's input: a level from 2 to 12 (`value`) laid out as
                // the level menu lays out level 1, so every level gets played
};

struct Input {
    Kind kind = Kind::Wait;
    std::int32_t value = 0;
};

// The menu items the soak chooses from, by name: every item but Exit and the
// separator.
const std::vector<std::string>& MenuNames();

std::string Describe(const Input& in);

// The weights with which the soak draws its inputs.
struct Mix {
    bool layouts = true;  // now and then lay out any level directly
};

Input Draw(Prng& rng, const Mix& mix);

// The same inputs read from raw bytes (for the fuzzer): each input takes
// three bytes; a short tail is ignored.
std::vector<Input> Decode(const std::uint8_t* data, std::size_t size);

// A started game on a window system that records what it is asked (the
// scripts' headless driver), and what each input does to it.
class Game {
  public:
    frmBrisko& f() { return d_.game(); }
    const frmBrisko& f() const { return d_.game(); }
    std::int64_t boxes() const { return d_.boxCount(); }
    bool quit() const { return d_.quit(); }
    // Applies one input; anything thrown passes to the caller.
    void apply(const Input& in);

  private:
    script::HeadlessDriver d_;
};

// Every rule of the list below that the window breaks right now, as one line
// each; empty when all hold.
//   - each spiked bunny shows exactly one of walking left, walking right, dead;
//   - each flying bunny shows walking left or right alone, left with the left
//     wings, right with the right wings, or dead alone;
//   - every read-out holds a number;
//   - the shared loop index and the acorns' spin frames and directions are in
//     range; pose is 1 to 6, deathcount 0 to 50, jumpcount 0 to 20, movedir
//     and climbing hold their codes;
//   - once a movement tick has run (`ticked`), exactly one of Brisko's
//     costumes is shown (before it, they stand off the window as the window
//     was designed, all shown).
std::vector<std::string> Violations(const frmBrisko& f, bool ticked = true);

struct Stats {
    std::int64_t inputs = 0;
    std::array<std::int64_t, 7> byKind{};
    std::int64_t ticks = 0;   // movement ticks played
    std::int64_t boxes = 0;   // message boxes shown
    std::int64_t deaths = 0;  // Brisko's deaths (pose became 6)
    std::int64_t gameOvers = 0;
    std::int64_t levelsCleared = 0;              // the level read-out went up by one in play
    std::array<std::int64_t, 17> levelInputs{};  // inputs spent on levels 0..16
    std::int64_t bestScore = 0;
};

struct Outcome {
    bool ok = true;
    std::int64_t failedAt = -1;  // index of the input after which a rule broke
    std::string failure;
    Stats stats;
    std::uint64_t finalHash = 0;
};

// Plays `count` inputs drawn from `seed`; stops at the first broken rule or
// exception and describes it with the inputs that led there.
Outcome Play(std::uint64_t seed, std::int64_t count, const Mix& mix = {});

void PrintStats(std::ostream& out, const Stats& s);

}  // namespace brisko::soak
