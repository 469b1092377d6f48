#pragma once

#include "model/CellCodes.h"
#include "model/Snake.h"

// The cell code of segment Index of a snake, from the segments' directions
// alone: the head shows the way it last moved, the tail the side on which it
// joins the body, and a body segment the two sides it joins. The player's
// snake and the intro's demo snake are both coded by this rule.
CellCode SegmentCode(const Snake &snake, int32_t Index);

// The same rule on plain values, for a body segment given its own direction
// (toward the segment before it) and the next segment's direction.
CellCode HeadCode(Direction directionOfSegment1);
CellCode TailCode(Direction directionOfTail);
CellCode BodyCode(Direction ownDirection, Direction nextDirection);
