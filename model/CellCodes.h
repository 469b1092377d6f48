#pragma once

#include <array>
#include <cstdint>

// A playfield cell's code says at once what is drawn there and what a snake
// head moving into it meets:
//   0..3 heads, 4..7 tails, 8..13 bodies, 14..18 food (Level + 13),
//   100..111 wall edges and corners, 112 empty floor, 113..117 wall blocks.
using CellCode = uint8_t;

inline constexpr int FieldWidth = 37;  // columns, X
inline constexpr int FieldHeight = 25; // rows, Y
inline constexpr int CellSize = 16;    // pixels

inline constexpr CellCode CellEmpty = 112;       // "p"
inline constexpr CellCode FirstFoodCode = 14;
inline constexpr CellCode FirstWallCode = 100;   // "d"
inline constexpr CellCode FirstBlockCode = 113;  // "q"
inline constexpr CellCode CommonBlockCode = 117; // "u"

// Both arrays are indexed [X][Y].
using CellGrid = std::array<std::array<CellCode, FieldHeight>, FieldWidth>;
using CharGrid = std::array<std::array<char, FieldHeight>, FieldWidth>;

inline bool OnField(int x, int y)
{
    return x >= 0 && x < FieldWidth && y >= 0 && y < FieldHeight;
}

// Corner bits of a cell that touch wall.
enum CornerBit : uint8_t { cornerUpperRight = 1, cornerLowerRight = 2, cornerLowerLeft = 4, cornerUpperLeft = 8 };

// Wall edge or corner picture by corner mask; mask 0 is plain floor, the two
// diagonal masks (5, 10) and mask 15 are full blocks.
inline constexpr char WallShapeLetters[] = "pfdneulkgmuiohjq";
inline constexpr std::array<CellCode, 16> WallShapes = [] {
    std::array<CellCode, 16> codes{};
    for (std::size_t mask = 0; mask < codes.size(); ++mask)
        codes[mask] = static_cast<CellCode>(WallShapeLetters[mask]);
    return codes;
}();
static_assert(WallShapes[0] == CellEmpty && WallShapes[15] == FirstBlockCode);
