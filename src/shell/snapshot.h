// A snapshot: the whole game at one moment, taken and put back.
//
// The game is its scene and its fields: every object's place, size,
// visibility, caption and text, the focus, every game field of the window,
// every menu item's enabled state, every timer's switch and due time, the
// clock and the window size: exactly what the state dump writes
// (game/state_dump.h), so a game restored from a snapshot dumps, and hashes,
// as the game did when the snapshot was taken. Playing on from there goes
// exactly as it went the first time.
//
// Putting a snapshot back is not play: no handler runs (writing the level
// read-out would lay a level out, taking the focus from the key button would
// run its lost-focus handler), no cue sounds, no timer fires. The scene still
// reports every change it sees, so a face repaints what differs from the
// picture it last painted (the scene's version and dirty rectangles), as
// after any tick.
//
// A snapshot fits the game it was taken from and any other game window of
// the same program (the same objects, fields, timers and menus).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/frmBrisko.h"

namespace brisko::shell {

class Snapshot {
  public:
    Snapshot() = default;
    // The game as it stands now.
    explicit Snapshot(const frmBrisko& game);

    // Puts the game back at the moment of the snapshot. Throws
    // std::logic_error for a game of another shape (never the case for two
    // windows of one program).
    void restore(frmBrisko& game) const;

    bool empty() const { return geometry_.empty(); }
    // The game time of the moment.
    std::int64_t time() const { return clock_; }
    // The memory the snapshot holds, in bytes.
    std::size_t bytes() const;

  private:
    struct Texts {
        std::uint32_t object;  // index in the scene's objects
        std::string caption, text;
    };
    struct TimerState {
        std::int64_t due;
        bool enabled;
    };

    std::int64_t clock_ = 0;
    float width_ = 0, height_ = 0;
    std::int32_t focus_ = -1;           // index in the scene's objects, -1: nothing
    std::vector<float> geometry_;       // Left, Top, Width, Height of every object
    std::vector<bool> visible_;         // of every object
    std::vector<Texts> texts_;          // only the objects with a caption or a text
    std::vector<i16> fields_;           // in the order StateFields lists them
    std::vector<TimerState> timers_;    // in the clock's order
    std::vector<bool> menus_;           // enabled, in the scene's order
};

}  // namespace brisko::shell
