#pragma once

#include "support/Fixture.h"
#include "support/Levels.h"

// Whole games played through the main window and the fake desktop.
class WindowGameTest : public WindowTest {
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
