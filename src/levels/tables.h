// The twelve level layouts as data: for each level its starting nuts and the
// placements the loader makes right after the scene has been cleared.
#pragma once

#include <cstdint>
#include <span>

namespace brisko::levels {

// The object a placement names.
enum class Piece : std::uint8_t { Plat, Lad, Mad, Bunnys, Bunnyz, Switch, Brisko };

// Which properties a placement sets; everything else keeps its value.
enum Prop : std::uint8_t { kLeft = 1, kTop = 2, kWidth = 4, kHeight = 8, kVisible = 16 };

struct Placement {
    Piece piece;
    std::int8_t index;   // member of the family; 0 for Brisko
    std::uint8_t props;  // a set of Prop bits
    float left, top, width, height;
    bool visible;
};

struct LevelLayout {
    std::int16_t nuts;
    std::span<const Placement> placements;
};

inline constexpr int kFirstLevel = 1;
inline constexpr int kLastLevel = 12;  // the boss level

// The layout of levels 1 to 12; nullptr for any other number.
const LevelLayout* FindLayout(int level);

}  // namespace brisko::levels
