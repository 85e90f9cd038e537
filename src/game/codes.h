// The small numbers the game passes around, by name: directions, poses and
// the characters the keys send. Each keeps the value the game has always
// given it, so every field, read-out and replay reads exactly as before.
#pragma once

#include <cstdint>

namespace brisko {

using i16 = std::int16_t;

// Where Brisko and the acorns go: `movedir`, `acorndir(i)` and the first
// argument of `movebrisko` and `moveacorns`. Any other value means nowhere.
enum Direction : i16 { kNowhere = 0, kUp = 1, kRight = 3, kDown = 5, kLeft = 7 };

// The sideways step of a bunny (`Movebunnys`, `MoveBunnyz`) and the wall it
// looks for (`bunnysTurn`, `bunnyzTurn`). Any other code takes no sideways
// step: a dead bunny passes kBunnyStay, and on the boss level the walking
// bunnies pass kBunnyStay and kBunnyStayLeft in place of right and left.
enum BunnyStep : i16 { kBunnyStay = 1, kBunnyRight = 2, kBunnyStayLeft = 3, kBunnyLeft = 4 };

// `pose`: which costume Brisko wears.
enum Pose : i16 { kFacingRight = 1, kFacingLeft = 2, kAirRight = 3, kAirLeft = 4, kClimbing = 5, kDead = 6 };

// The characters the game reacts to, as the key handler receives them.
namespace key {
inline constexpr i16 kRight = '6';
inline constexpr i16 kLeft = '4';
inline constexpr i16 kUp = '8';
inline constexpr i16 kDown = '5';
inline constexpr i16 kDown2 = '2';
inline constexpr i16 kJump = '0';
inline constexpr i16 kThrow = ' ';
inline constexpr i16 kEsc = 27;
inline constexpr i16 kPause = 'p';
inline constexpr i16 kPause2 = 'P';
// Not a game key: with Space it presses the NEXT button while that has the focus.
inline constexpr i16 kEnter = 13;
}  // namespace key

}  // namespace brisko
