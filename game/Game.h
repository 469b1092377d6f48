#pragma once

#include "game/Screen.h"
#include "halloffame/HallOfFame.h"
#include "model/Playfield.h"

#include <array>
#include <cstdint>

// Screen modes: 0..4 the intro pages, 5 play.
inline constexpr uint8_t ModePlay = 5;

// The game: the players, the clock, the screen mode, the pending key, the
// tick with its life-lost, eat and game-over sequences, the level start with
// its countdown, and the keys. It owns the playfield (with the snake) and
// the hall of fame. It reaches the outside only through the system seam
// (clock, sleep, message pump, key state) and its screen.
class Game {
public:
    // The screen is not owned; it outlives the game.
    explicit Game(Screen &screen);
    Game(const Game &) = delete;
    Game &operator=(const Game &) = delete;

    Playfield field;
    HallOfFame hallOfFame;

    // ---- Player state and clock ----
    std::array<int32_t, 2> Points{};
    std::array<int32_t, 2> Lives{};
    std::array<int32_t, 2> LevelsDone{};
    uint8_t CurrentPlayer = 0;
    uint8_t PlayerCount = 0;
    std::array<uint8_t, 2> StartLives{3, 3};
    int32_t GameTime = 0;   // hundredths of a second
    int32_t TimeBase = 0;   // the clock at level start
    uint32_t StartTick = 0; // milliseconds, when the countdown ended
    int32_t Elapsed = 0;    // hundredths of a second since StartTick

    int32_t GetPoints(int Player) const { return Points[Player]; }
    int32_t GetLives(int Player) const { return Lives[Player]; }
    int32_t GetLevelsDone(int Player) const { return LevelsDone[Player]; }
    void SetPoints(int Player, int32_t Value);
    void SetLives(int Player, int32_t Value);
    void SetTime(int32_t Value);
    void SetLevelsDone(int Player, int32_t Value);
    // One count-up step of the current player's points, with the extra-life
    // rule applied to it.
    void CountUpTo(int32_t Value);

    // ---- Game tick, level start, modes and keys ----
    uint8_t LifeLost = 0;
    uint8_t Mode = 0;
    int32_t IntroTicks = 0;
    int32_t PendingKey = 0;
    int BlockingDepth = 0; // a game tick or a level start is under way
    // Changes whenever the game under way is abandoned (Escape, a new game,
    // the window closing). A blocking sequence remembers the number of the
    // game it belongs to and stops at its next pump once it has changed, so
    // nothing of an abandoned game leaks into the next one.
    uint32_t GameNumber = 0;

    void LoadLevel();
    void GameTick();
    void LifeLostSequence(ProbeResult R);
    bool EatSequence(); // true when the food eaten completed the level
    void GameOverSequence();
    void StartLevel();
    void SetMode(uint8_t M);
    // One event of the timer: an intro step or a game tick.
    void OnTimer();
    void KeyDown(int Key);
    void NewGame();
    void ChoosePlayers(uint8_t count);
    // Leaves the game under way (Escape, a new game, the window closing).
    void AbandonGame();
    // Lets waiting events run; true while `game` is still the game under way.
    bool PumpAndGoOn(uint32_t game);

    // ---- Hall of fame ----
    void LoadScores();
    void InsertScore(const QString &Name, int32_t NewPoints);
    void ResetScores();

private:
    // Hides the player's name, then shows it again, pumping after each;
    // false when the game was abandoned meanwhile (the blink then stops).
    bool BlinkName(int player);

    Screen &screen;
};
