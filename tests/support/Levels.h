#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <ostream>
#include <utility>

// Helpers for tests that lay out levels and play whole games.

inline constexpr int KeyEscape = 27, KeyLeft = 37, KeyUp = 38, KeyRight = 39, KeyDown = 40, KeyP = 80, KeyF1 = 112,
                     KeyF10 = 121, KeyF12 = 123;

// A row of floor with the given characters at the given columns.
QString Row(std::initializer_list<std::pair<int, char>> cells);

// Level rows with `rows` laid from line `top` down, floor above.
QStringList RowsFrom(int top, const QStringList &rows);

// The snake starts on row 12 with its head on column 10, heading right;
// the given characters are laid on that row.
QStringList StartRow(std::initializer_list<std::pair<int, char>> cells);

struct Cell {
    int x, y;
    bool operator==(const Cell &) const = default;
};
std::ostream &operator<<(std::ostream &out, const Cell &cell);
