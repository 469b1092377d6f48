#pragma once

#include "support/CoreFixture.h"
#include "support/FakeScreen.h"
#include "support/GamePlay.h"

#include <gtest/gtest.h>

#include <memory>

// A game on a fake screen and the fake desktop, with a data folder of its
// own: no window and no widget anywhere.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the game on its intro, as the window does at start-up.
    Game &MakeGame();
    // Writes the same field into every level file and opens the game, with
    // one or two players chosen.
    Game &Open(const QStringList &field, int players = 1);
    const Game &PlayedGame() const { return *game; }
    void StartNewGame() { game->NewGame(); }
    int TimerInterval() const { return screen.interval; }
    void FireTimer() { game->OnTimer(); }
    // The colour at the centre of playfield cell (x, y).
    QRgb PlayPixel(int x, int y) const;

    FixtureDir dir;
    FakeSystem system;
    SoundLog sound;
    FakeScreen screen{sound};
    std::unique_ptr<Game> game;
};

using GameTest = GamePlay<GameFixture>;
