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

}  // namespace brisko
