#pragma once

#include "support/CoreFixture.h"
#include "support/FakeScreen.h"
#include "support/Levels.h"

#include <gtest/gtest.h>

#include <memory>

// A game on a fake screen and the fake desktop, with a data folder of its
// own: no window and no widget anywhere.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the game on its intro, as the window does at start-up.
    Game &MakeGame();
    // Writes the same field into every level file and opens the game, with
    // one or two players chosen.
    Game &Open(const QStringList &field, int players = 1);
    // The same, then starts a game and forgets what the start logged.
    Game &StartGame(const QStringList &field, int players = 1);
    void Forget();
    // One timer event, a timer interval after the previous one.
    void Step();
    // One timer event at the moment the clock reads `clock`.
    void TickAtClock(int32_t clock);
    // The current player runs out of time: a life lost, no food eaten.
    void RunOutOfTime() { TickAtClock(10000); }
    Cell Head() const;
    // The colour at the centre of playfield cell (x, y).
    QRgb PlayPixel(int x, int y) const;

    FixtureDir dir;
    FakeSystem system;
    SoundLog sound;
    FakeScreen screen{sound};
    std::unique_ptr<Game> game;
};
