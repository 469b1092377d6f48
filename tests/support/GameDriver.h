#pragma once

#include "support/Fixture.h"

#include <ostream>
#include <utility>

// Helpers for tests that play whole games through the fake desktop.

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

class GameTest : public WindowTest {
protected:
    // Writes the same field into every level file and opens the window,
    // with one or two players chosen.
    MainWindow &Open(const QStringList &field, int players = 1);
    // The same, then starts a game and forgets what the start logged.
    MainWindow &StartGame(const QStringList &field, int players = 1);
    void Forget();
    // One timer event, a timer interval after the previous one.
    void Step();
    // One timer event at the moment the clock reads `clock`.
    void TickAtClock(int32_t clock);
    // The current player runs out of time: a life lost, no food eaten.
    void RunOutOfTime() { TickAtClock(10000); }
    Cell Head() const;
};
