/*
 * Turns a map character's surroundings into a picture code. Each neighbouring wall sets corner
 * bits in a four-bit mask, and the mask indexes WallShapes.
 */
#include "model/LevelShapes.h"

namespace {
char at(const CharGrid &map, int x, int y)
{
    // Off the field '\0' comes back, which matches neither wall character, so callers may probe
    // beyond the borders.
    return OnField(x, y) ? map[x][y] : '\0';
}

bool isBlock(const CharGrid &map, int x, int y)
{
    return at(map, x, y) == '0';
}

bool isWall(const CharGrid &map, int x, int y)
{
    const char c = at(map, x, y);
    return c == '0' || c == 'O';
}
} // namespace

CellCode EdgeShape(const CharGrid &map, int x, int y)
{
    // A block beside the edge covers both corners on that side.
    unsigned mask = 0;
    // Sides may share a corner, since bits are only OR-ed: blocks left (12) and above (9) give 13,
    // letter "h", code 104.
    if (isBlock(map, x - 1, y))
        mask |= cornerUpperLeft | cornerLowerLeft;
    if (isBlock(map, x + 1, y))
        mask |= cornerUpperRight | cornerLowerRight;
    if (isBlock(map, x, y - 1))
        mask |= cornerUpperLeft | cornerUpperRight;
    if (isBlock(map, x, y + 1))
        mask |= cornerLowerLeft | cornerLowerRight;
    return WallShapes[mask];
}

CellCode CornerShape(const CharGrid &map, int x, int y)
{
    unsigned mask = 0;
    if (isWall(map, x - 1, y - 1))
        mask |= cornerUpperLeft;
    if (isWall(map, x + 1, y + 1))
        mask |= cornerLowerRight;
    if (isWall(map, x + 1, y - 1))
        mask |= cornerUpperRight;
    if (isWall(map, x - 1, y + 1))
        mask |= cornerLowerLeft;
    return WallShapes[mask];
}

CellCode BlockFromDraw(int r)
{
    // Draw 2 gives 115; draws 4 to 29 all give 117.
    return r <= 3 ? static_cast<CellCode>(FirstBlockCode + r) : CommonBlockCode;
}
