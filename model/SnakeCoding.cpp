#include "model/SnakeCoding.h"

#include <array>

namespace {
// Indexed by direction: dirLeft, dirRight, dirUp, dirDown, dirNone.
constexpr std::array<CellCode, 5> HeadCodes = {0, 1, 3, 2, 1};
constexpr std::array<CellCode, 5> TailCodes = {5, 4, 6, 7, 4};
constexpr std::array<uint8_t, 5> SideFlags = {8, 4, 2, 1, 0}; // left, right, up, down

// Body code by side mask. The single-side masks arise only when the snake
// has turned back on itself (both neighbours in one cell): such a segment
// looks like a tail joined on that side. Masks that cannot arise show a
// straight piece.
constexpr std::array<CellCode, 16> BodyCodes = {
    8,  // 0
    7,  // 1  down only
    6,  // 2  up only
    9,  // 3  up and down
    4,  // 4  right only
    10, // 5  right and down
    12, // 6  right and up
    8,  // 7
    5,  // 8  left only
    11, // 9  left and down
    13, // 10 left and up
    8,  // 11
    8,  // 12 left and right
    8, 8, 8,
};

std::size_t index(Direction direction)
{
    return direction <= dirNone ? direction : dirNone;
}
} // namespace

CellCode HeadCode(Direction directionOfSegment1)
{
    return HeadCodes[index(directionOfSegment1)];
}

CellCode TailCode(Direction directionOfTail)
{
    return TailCodes[index(directionOfTail)];
}

CellCode BodyCode(Direction ownDirection, Direction nextDirection)
{
    const uint8_t mask = SideFlags[index(ownDirection)] | SideFlags[index(OppositeDir[index(nextDirection)])];
    return BodyCodes[mask];
}

CellCode SegmentCode(const Snake &snake, int32_t Index)
{
    const int32_t last = snake.Count() - 1;
    Segment segment;
    snake.Get(Index, segment);
    if (Index == 0) {
        Segment neck = segment; // a lone head shows its own direction
        if (last >= 1)
            snake.Get(1, neck);
        return HeadCode(neck.Direction);
    }
    if (Index == last)
        return TailCode(segment.Direction);
    Segment next;
    snake.Get(Index + 1, next);
    return BodyCode(segment.Direction, next.Direction);
}
