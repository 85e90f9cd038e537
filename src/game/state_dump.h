// The whole state of the game window as text, and a short fingerprint of it.
// Two runs that end in the same dump ended in the same state: soak tests,
// benchmarks and the replays compare runs this way.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/frmBrisko.h"

namespace brisko {

// Every game-state field by the name the game gives it ("pose",
// "acorndir(3)"), in the order the window declares them.
std::vector<std::pair<std::string, i16*>> StateFields(frmBrisko& f);
std::vector<std::pair<std::string, const i16*>> StateFields(const frmBrisko& f);

// A number as the dump writes it: the shortest text that reads back to the
// same single-precision value ("4900", "-5000", "12.5").
std::string FormatTwips(float v);

// Clock time, focus, window size, every scene object (geometry, visibility,
// caption, text), every field, every timer (enabled, due, interval) and every
// menu item's enabled state, one line each, in a fixed order.
std::string StateDump(const frmBrisko& f);

// FNV-1a 64 of the dump.
std::uint64_t StateHash(const frmBrisko& f);
std::uint64_t Fnv1a64(const std::string& text);

// The dump without the clock: no clock line, each running timer's due time
// counted from now ("due +50") and none for a stopped one, which starts
// afresh when enabled. Two states alike in everything but the moment they
// were reached dump the same.
std::string TimelessDump(const frmBrisko& f);

// The dump as entries, each found by what its line is about: "clock",
// "focus", "window", "object brisko", "field pose", "timer tmrmove",
// "menu mnuDie". Tests compare two pictures to tell that a handler changed
// nothing, or only what it should, and name the first entry that differs.
class StatePicture {
  public:
    explicit StatePicture(const std::string& dump);
    explicit StatePicture(const frmBrisko& f) : StatePicture(StateDump(f)) {}

    // The rest of the entry's line, or nothing when there is no such entry.
    const std::string* find(const std::string& subject) const;
    // Leaves an entry out, so a comparison does not look at it.
    void forget(const std::string& subject);
    // The first entry of this picture, in dump order, that `after` does not
    // have alike, as "SUBJECT: BEFORE -> AFTER" or "SUBJECT: gone"; "" when
    // every entry is alike. Entries only `after` has are not looked at.
    std::string firstDifference(const StatePicture& after) const;

  private:
    std::vector<std::pair<std::string, std::string>> entries_;  // subject, rest of the line
};

}  // namespace brisko
