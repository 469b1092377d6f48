#pragma once

#include "model/CellCodes.h"

// How a level file's characters become cell codes. The neighbour tests read
// the level's characters, never the codes; a neighbour outside the field is
// no wall.

// "O": a wall edge shaped by the "0" cells beside it (left, right, above,
// below); only "0" counts here.
CellCode EdgeShape(const CharGrid &map, int x, int y);

// "*": a wall corner shaped by the "0" and "O" cells on its diagonals.
CellCode CornerShape(const CharGrid &map, int x, int y);

// "0": a wall block from a draw r of 0..29: the common block 117, or one of
// the rarer blocks 113..116 one time in thirty each.
CellCode BlockFromDraw(int r);
inline constexpr int BlockDrawRange = 30;
