#pragma once

#include "model/CellCodes.h"

#include <cstdint>

// What lies ahead of the snake's head.
enum ProbeResult : uint8_t { prWall = 0, prEdge = 1, prFood = 2, prBody = 3, prFree = 4 };

// The class of a cell code for a head moving into it.
inline ProbeResult ClassifyCell(CellCode code)
{
    if (code >= FirstWallCode && code != CellEmpty)
        return prWall;
    if (code <= 13)
        return prBody;
    if (code <= 19)
        return prFood;
    return prFree;
}
