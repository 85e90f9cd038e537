// Every level of the game. The frame (plat(0..3): walls, floor and ceiling) is
// the same everywhere and is never listed; whatever a level does not list
// stays where the reset parked it.
#include "levels/tables.h"

#include <array>

namespace brisko::levels {
namespace {

// Sets all four geometry bits but not kVisible, so the loader places and sizes the piece and
// leaves its visibility as the reset left it. The visible field is false only because the bit is
// absent; it has no effect here. The index is narrowed to int8_t, and the indices used below are 0
// to 10.
constexpr Placement Rect(Piece p, int i, float left, float top, float width, float height) {
    return {p, static_cast<std::int8_t>(i), kLeft | kTop | kWidth | kHeight, left, top, width, height, false};
}
// Only left and top are flagged, so the zero width and height are ignored and the piece keeps the
// size it already has; bunnys, bunnyz, switches and Brisko are placed this way.
constexpr Placement At(Piece p, int i, float left, float top) {
    return {p, static_cast<std::int8_t>(i), kLeft | kTop, left, top, 0, 0, false};
}
// Adds kVisible to whatever bits the placement already has and returns a changed copy, which keeps
// it constexpr. That way a sized or moved placement can also be shown or hidden, as level 11's
// stepping stones and level 12's bunnys(0) are.
constexpr Placement WithVisible(Placement p, bool visible) {
    p.props = static_cast<std::uint8_t>(p.props | kVisible);
    p.visible = visible;
    return p;
}

// Plat, Lad and Mad are sized with Rect; Bunnys, Bunnyz and Switch are only moved with At.
constexpr Placement Plat(int i, float l, float t, float w, float h) { return Rect(Piece::Plat, i, l, t, w, h); }
constexpr Placement Lad(int i, float l, float t, float w, float h) { return Rect(Piece::Lad, i, l, t, w, h); }
constexpr Placement Mad(int i, float l, float t, float w, float h) { return Rect(Piece::Mad, i, l, t, w, h); }
constexpr Placement Bunnys(int i, float l, float t) { return At(Piece::Bunnys, i, l, t); }
constexpr Placement Bunnyz(int i, float l, float t) { return At(Piece::Bunnyz, i, l, t); }
constexpr Placement Switch(int i, float l, float t) { return At(Piece::Switch, i, l, t); }
// Brisko has no family, so the start always uses index 0.
constexpr Placement Start(float l, float t) { return At(Piece::Brisko, 0, l, t); }

// Switch 0 is the golden-acorn NEXT sign, switches 1 to 3 the green N switches.

constexpr Placement kLevel1[] = {
    Start(7000, 4200),     Plat(4, 0, 4900, 8800, 1600), Plat(5, 0, 3800, 5400, 1900), Plat(6, 0, 2700, 3300, 2000),
    Bunnys(0, 4000, 3200), Switch(0, 110, 1950),         Switch(1, 8220, 100),
};

// plat(4) spans left 0 to 3800 and plat(5) spans 5000 to 8800, both at top 4900, so there is a
// 1200-twip gap between them.
constexpr Placement kLevel2[] = {
    Start(300, 1900),      Plat(4, 0, 4900, 3800, 600), Plat(5, 5000, 4900, 3800, 600),
    Bunnys(0, 1500, 5800), Switch(0, 2000, 1100),       Switch(1, 6400, 4150),
};

// lad(0) runs from top 1600 to 1600 + 2800 = 4400, which meets plat(7)'s top at 1600 and plat(4)'s
// top at 4400. mad(0) spans left 3400 to 7900, between plat(4)'s right edge and plat(6)'s left
// edge, and its bottom at 4800 + 700 = 5500 sits on plat(5)'s top.
constexpr Placement kLevel3[] = {
    Start(1700, 2500),
    Plat(4, 0, 4400, 3400, 2100),
    Plat(5, 3400, 5500, 5500, 1000),
    Plat(6, 7900, 4400, 1000, 3300),
    Plat(7, 100, 1600, 2500, 400),
    Plat(8, 4100, 700, 400, 1000),
    Plat(9, 4100, 1600, 3700, 400),
    Lad(0, 600, 1600, 900, 2800),
    Mad(0, 3400, 4800, 4500, 700),
    Bunnys(0, 5000, 1000),
    Bunnys(1, 6000, 1000),
    Switch(0, 8220, 3640),
    Switch(1, 1600, 860),
};

// lad(0) runs from top 1700, which is plat(10)'s top, down to 1700 + 1600 = 3300. mad(1) ends at
// 7700 + 1200 = 8900, so it reaches past plat(7)'s right edge at 8900 − 0.
constexpr Placement kLevel4[] = {
    Start(200, 5700),
    Plat(4, 100, 5000, 5000, 500),
    Plat(5, 4200, 4200, 900, 1100),
    Plat(6, 7000, 5000, 700, 1500),
    Plat(7, 6500, 4800, 2400, 300),
    Plat(8, 7000, 3500, 1900, 400),
    Plat(9, 7000, 1800, 700, 2000),
    Plat(10, 0, 1700, 7700, 400),
    Lad(0, 2200, 1700, 700, 1600),
    Mad(0, 100, 4300, 4100, 700),
    Mad(1, 7700, 6000, 1200, 400),
    Bunnys(0, 4400, 3600),
    Bunnys(1, 8000, 2500),
    Bunnys(2, 5400, 3600),
    Bunnys(3, 6700, 4200),
    Bunnyz(0, 1000, 3700),
    Bunnyz(1, 2500, 2100),
    Switch(0, 8000, 5200),
    Switch(1, 8000, 3900),
    Switch(2, 800, 1000),
};

// lad(1) spans left 4100 to 4900, filling the gap between plat(6)'s right edge (3100 + 1000) and
// plat(7)'s left edge. Like level 10, this level places all four switches, 0 to 3.
constexpr Placement kLevel5[] = {
    Start(300, 3600),
    Plat(4, 0, 4300, 1300, 400),
    Plat(5, 1300, 1000, 1000, 3700),
    Plat(6, 3100, 0, 1000, 6800),
    Plat(7, 4900, 1000, 1000, 5500),
    Plat(8, 7000, 0, 700, 4800),
    Plat(9, 7000, 5800, 1800, 800),
    Plat(10, 8000, 3800, 600, 100),
    Lad(0, 100, 100, 1200, 2000),
    Lad(1, 4100, 100, 800, 4800),
    Mad(0, 5900, 5900, 1100, 500),
    Bunnys(0, 1500, 400),
    Bunnys(1, 4200, 5800),
    Bunnys(2, 5000, 400),
    Bunnyz(0, 6100, 2400),
    Bunnyz(1, 6100, 3600),
    Switch(0, 400, 5650),
    Switch(1, 400, 2800),
    Switch(2, 7100, 4900),
    Switch(3, 8100, 3000),
};

// No goal sign at the start: switch 3 brings it.
constexpr Placement kLevel6[] = {
    Start(8000, 200),
    Plat(4, 2000, 1100, 7500, 100),
    Plat(5, 2000, 1200, 600, 500),
    Plat(6, 2000, 1700, 7500, 100),
    Plat(7, 0, 2800, 8800, 400),
    Plat(8, 0, 4500, 3000, 400),
    Plat(9, 3900, 4500, 4900, 400),
    Plat(10, 3900, 4800, 1000, 1700),
    Lad(0, 5000, 2800, 800, 1700),
    Lad(1, 7000, 4500, 800, 1900),
    Mad(0, 2600, 1500, 6200, 200),
    Bunnys(0, 1500, 2200),
    Bunnys(1, 500, 3900),
    Bunnys(2, 5200, 3900),
    Bunnys(3, 7700, 3900),
    Bunnys(4, 6500, 5700),
    Bunnyz(0, 1000, 5800),
    Switch(1, 100, 100),
    Switch(2, 200, 5600),
    Switch(3, 8160, 5600),
};

// mad(0) spans left 2900 to 3800, which is exactly the gap between plat(7) and plat(8). The bunnys
// and the bunnyz share the lefts 1200, 2400, 3600, 4800 and 8000; the bunnys are at top 5800 and
// the bunnyz at top 200.
constexpr Placement kLevel7[] = {
    Start(2000, 3200),
    Plat(4, 0, 4200, 5700, 400),
    Plat(5, 5500, 0, 200, 4500),
    Plat(6, 0, 2500, 8800, 400),
    Plat(7, 1900, 1600, 1000, 1000),
    Plat(8, 3800, 1600, 1000, 1000),
    Lad(0, 2000, 4200, 800, 2200),
    Lad(1, 7000, 2500, 800, 3900),
    Mad(0, 2900, 2100, 900, 500),
    Bunnys(0, 1200, 5800),
    Bunnys(1, 2400, 5800),
    Bunnys(2, 3600, 5800),
    Bunnys(3, 4800, 5800),
    Bunnys(4, 8000, 5800),
    Bunnyz(0, 1200, 200),
    Bunnyz(1, 2400, 200),
    Bunnyz(2, 3600, 200),
    Bunnyz(3, 4800, 200),
    Bunnyz(4, 8000, 200),
    Switch(0, 200, 1600),
    Switch(1, 1300, 3200),
    Switch(2, 8000, 1600),
};

// No goal sign and no ladder at the start: switch 2 brings the sign, switch 1
// the ladders.
constexpr Placement kLevel8[] = {
    Start(7700, 200),
    Plat(4, 6800, 1200, 2000, 200),
    Plat(5, 5300, 100, 300, 1700),
    Plat(6, 5300, 2800, 300, 1000),
    Plat(7, 3000, 4800, 3300, 200),
    Plat(8, 800, 4000, 1700, 200),
    Plat(9, 100, 2100, 2400, 300),
    Plat(10, 3700, 100, 2400, 800),
    Mad(0, 100, 5800, 8700, 600),
    Bunnys(0, 3900, 4200),
    Bunnyz(0, 5800, 1000),
    Bunnyz(1, 3500, 2300),
    Bunnyz(2, 2000, 1500),
    Bunnyz(3, 2500, 300),
    Bunnyz(4, 500, 1500),
    Switch(1, 800, 3100),
    Switch(2, 3800, 100),
    Switch(3, 4500, 100),
};

// plat(7) is not here at the start: switch 1 builds it.
constexpr Placement kLevel9[] = {
    Start(3400, 800),
    Plat(4, 2900, 1800, 5900, 1000),
    Plat(5, 2300, 2100, 600, 700),
    Plat(6, 4600, 4000, 4300, 2400),
    Plat(8, 4300, 0, 4900, 2200),
    Mad(0, 2300, 1800, 600, 300),
    Bunnys(0, 200, 5700),
    Bunnys(1, 1900, 5700),
    Bunnys(2, 3800, 5700),
    Bunnyz(0, 7300, 3100),
    Switch(0, 5000, 3000),
    Switch(1, 8000, 3000),
    Switch(2, 100, 4900),
};

// plat(4) and plat(5) hang from top 1800 down to 1800 + 1500 = 3300, where plat(7)'s top begins.
// lad(0) starts at plat(8)'s top of 1800 and runs down to 6400.
constexpr Placement kLevel10[] = {
    Start(7500, 1000),
    Plat(4, 2100, 1800, 400, 1500),
    Plat(5, 4300, 1800, 400, 1500),
    Plat(6, 6600, 1900, 400, 3300),
    Plat(7, 0, 3300, 7000, 400),
    Plat(8, 6600, 1800, 2800, 200),
    Plat(9, 2000, 4600, 2300, 2000),
    Lad(0, 7500, 1800, 800, 4600),
    Bunnys(0, 700, 2700),
    Bunnys(1, 2700, 2700),
    Bunnys(2, 5000, 2700),
    Bunnys(3, 6000, 5700),
    Bunnyz(0, 300, 3700),
    Bunnyz(1, 2900, 3700),
    Bunnyz(2, 5200, 3700),
    Switch(0, 600, 5400),
    Switch(1, 1400, 1900),
    Switch(2, 3400, 1900),
    Switch(3, 5700, 1900),
};

// Two stepping stones over the lava are invisible but solid.
constexpr Placement kLevel11[] = {
    Start(300, 200),
    Plat(4, 1000, 0, 7700, 2400),
    Plat(5, 1000, 2700, 100, 2600),
    Plat(6, 1000, 5100, 6700, 200),
    Plat(7, 6500, 4300, 1200, 1000),
    WithVisible(Plat(8, 2200, 4300, 1000, 100), false),
    WithVisible(Plat(9, 4300, 4300, 1000, 100), false),
    Lad(0, 7700, 3600, 1100, 1600),
    Mad(0, 1100, 4400, 5400, 700),
    Bunnys(0, 200, 5700),
    Bunnys(1, 1100, 5700),
    Bunnys(2, 6600, 5700),
    Bunnys(3, 7300, 5700),
    Bunnys(4, 8100, 5700),
    Switch(0, 1300, 2500),
    Switch(1, 2800, 2500),
};

// The boss level: bunnys(0) is the Evil Bunny King, full size and shown. No
// goal sign; the level is won in the fight.
constexpr Placement kLevel12[] = {
    Start(2500, 600),
    Plat(4, 1000, 1600, 2500, 200),
    Plat(5, 1000, 3200, 2500, 200),
    Plat(6, 1000, 4800, 2500, 200),
    Lad(0, 100, 100, 1000, 6300),
    WithVisible(Rect(Piece::Bunnys, 0, 5800, 1800, 2600, 3350), true),
    Switch(1, 1500, 600),
};

// Row n is level n + kFirstLevel, holding the starting nuts and the placements. Each span takes
// its length from its array, so adding a placement needs no count kept anywhere. A missing row
// would be value-initialized to 0 nuts and an empty span, and an extra row would not compile.
constexpr std::array<LevelLayout, kLastLevel> kLevels = {{
    {69, kLevel1},
    {69, kLevel2},
    {1, kLevel3},
    {12, kLevel4},
    {7, kLevel5},
    {0, kLevel6},
    {0, kLevel7},
    {0, kLevel8},
    {1, kLevel9},
    {0, kLevel10},
    {1, kLevel11},
    {5, kLevel12},
}};

}  // namespace

// Levels outside kFirstLevel..kLastLevel get nullptr before any indexing. For example, level 12
// maps to kLevels[11], while 0 and 13 give nullptr. The pointer refers to the static table, so it
// stays valid for the whole run.
const LevelLayout* FindLayout(int level) {
    if (level < kFirstLevel || level > kLastLevel) return nullptr;
    return &kLevels[static_cast<std::size_t>(level - kFirstLevel)];
}

}  // namespace brisko::levels
