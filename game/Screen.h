#pragma once

#include <QString>

#include <cstdint>

// Playing modes of a sound effect.
inline constexpr unsigned SND_SYNC = 0;  // returns when the sound has ended
inline constexpr unsigned SND_ASYNC = 1; // returns at once

// Everything the game shows, plays or asks through the window. The game
// decides what happens and when; the screen only shows it. The main window
// implements it over its widgets; tests implement it with a recorder.
class Screen {
public:
    virtual ~Screen() = default;

    // The score panel.
    virtual void ShowPoints(int player, int32_t points) = 0;
    virtual void ShowLives(int player, int32_t lives) = 0;
    virtual void ShowTime(int32_t time) = 0; // hundredths of a second
    // One or two players: player 2's labels, the menu's check mark and the
    // snake sheet the intro's demo snake wears.
    virtual void ShowPlayerCount(int count) = 0;
    // The name of a player, hidden and shown again when it blinks.
    virtual void SetPlayerNameVisible(int player, bool visible) = 0;

    // The intro panel or the playfield with its score panel.
    virtual void ShowIntro() = 0;
    virtual void ShowPlayfield() = 0;
    // "Nouvelle Partie" and the player count, locked during a game.
    virtual void EnableGameMenus(bool enabled) = 0;

    // The one timer; it calls Game::OnTimer while on.
    virtual void SetTimerEnabled(bool enabled) = 0;
    virtual bool TimerEnabled() const = 0;
    virtual void SetTimerInterval(int milliseconds) = 0;

    // The playfield: a cell whose code changed, the snake sheet of the
    // player about to play, the picture shown on screen at once, and the
    // countdown box on the start row.
    virtual void DrawCell(int32_t x, int32_t y) = 0;
    virtual void WearPlayerColours(int player) = 0;
    virtual void RepaintField() = 0;
    virtual void PrepareCountdownBox(int32_t row, const QString &widestText) = 0;
    virtual void ShowCountdownText(const QString &text) = 0;

    // The intro: its picture shown at once, the page of the current mode
    // filled in, its text drawn again, and the demo snake.
    virtual void RepaintIntro() = 0;
    virtual void FillPage() = 0;
    virtual void DrawPageText() = 0;
    virtual void StartDemoSnake() = 0;
    virtual void DemoTick() = 0;

    // Says in words, to a screen reader, what the game only draws or plays:
    // the countdown, a life lost, a level completed, whose turn it is, the
    // game over, the new table after a record. Nothing shows.
    virtual void Announce(const QString &text) = 0;

    // A sound effect by name ("eat" plays "eat.wav"); silent while the
    // sound is switched off.
    virtual void PlayEffect(const QString &name, unsigned flags) = 0;
    // The record dialog; `name` is shown and replaced by what was typed.
    virtual void AskName(const QString &caption, const QString &prompt, QString &name) = 0;
    // F10: the program ends.
    virtual void Quit() = 0;
};
