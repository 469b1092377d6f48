#pragma once

#include <QString>
#include <cstdint>

// One hall-of-fame entry, copied by value.
struct Score {
    QString Name;       // at most 10 characters; may be empty
    int32_t Points = 0;
    QString Line;       // the 26-character display line, once built
};

inline constexpr int MaxNameLength = 10;
inline constexpr int RankedScores = 10; // slots 0..9; slot 10 is a work slot
