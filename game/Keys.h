#pragma once

#include "model/Snake.h"

// The turn an arrow key asks for; dirNone for any other key code (0 after a
// turn was taken, -1 at the start of a game).
inline Direction DirectionOfKey(int keyCode)
{
    switch (keyCode) {
    case 37: return dirLeft;
    case 38: return dirUp;
    case 39: return dirRight;
    case 40: return dirDown;
    default: return dirNone;
    }
}
