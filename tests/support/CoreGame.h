#pragma once

#include "platform/Errors.h"
#include "support/CoreFixture.h"
#include "support/FakeScreen.h"
#include "support/GamePlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// What the window does at start-up, on the fake screen: the pictures and
// texts loaded, the hall of fame read (a scores file that fails is reported
// through ReportError, as the window shows it), the intro's first page.
void OpenAsTheWindowDoes(Game &game, FakeScreen &screen);

// A game on a fake screen and the fake desktop, with a data folder of its
// own: no window and no widget anywhere.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the game on its intro, as the window does at start-up: a step
    // that fails is recorded in `errors` and the next step runs.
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
    // Errors the player would see in the error box: files refused and done
    // without, and what failed at start-up.
    std::vector<QString> errors;
    FakeSystem system;
    SoundLog sound;
    FakeScreen screen{sound};
    std::unique_ptr<Game> game;

private:
    ErrorReport previousReport_;
};

using GameTest = GamePlay<GameFixture>;
