#pragma once

#include "support/Fixture.h"
#include "support/GamePlay.h"

// The main window opened on a field, for whole games played through it.
class WindowGameFixture : public WindowTest {
protected:
    // Writes the same field into every level file and opens the window,
    // with one or two players chosen.
    MainWindow &Open(const QStringList &field, int players = 1);
    const Game &PlayedGame() const { return window->game; }
    void StartNewGame() { window->onNewGame(); }
    int TimerInterval() const { return window->timer.Interval(); }
    void FireTimer() { window->onTimer(); }
};

using WindowGameTest = GamePlay<WindowGameFixture>;
