#include "model/LevelShapes.h"

namespace {
char at(const TLevelMap &map, int x, int y)
{
    return OnField(x, y) ? map[x][y] : '\0';
}

bool isBlock(const TLevelMap &map, int x, int y)
{
    return at(map, x, y) == '0';
}

bool isWall(const TLevelMap &map, int x, int y)
{
    const char c = at(map, x, y);
    return c == '0' || c == 'O';
}
} // namespace

TCellCode EdgeShape(const TLevelMap &map, int x, int y)
{
    // A block beside the edge covers both corners on that side.
    unsigned mask = 0;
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

TCellCode CornerShape(const TLevelMap &map, int x, int y)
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

TCellCode BlockFromDraw(int r)
{
    return r <= 3 ? static_cast<TCellCode>(FirstBlockCode + r) : CommonBlockCode;
}
