#include "game/Game.h"

#include "game/Scoring.h"
#include "platform/System.h"

#include <array>

namespace {
constexpr std::array<const char *, 3> CountdownTexts = {"A vos marques...", "Prêt ?", "Partez !!!"};
constexpr int BlinkPause = 200; // milliseconds, twice per blink

// Keeps the game's timer events from running a tick inside a level start or
// another tick (the pause key can switch the timer on in the middle).
struct BlockingSequence {
    explicit BlockingSequence(int &depth) : depth_(depth) { ++depth_; }
    ~BlockingSequence() { --depth_; }
    int &depth_;
};
} // namespace

void Game::BlinkName(int player)
{
    screen.SetPlayerNameVisible(player, false);
    ProcessMessages();
    Sleep(BlinkPause);
    screen.SetPlayerNameVisible(player, true);
    ProcessMessages();
    Sleep(BlinkPause);
}

void Game::StartLevel()
{
    BlockingSequence sequence(BlockingDepth);
    LoadLevel();
    screen.WearPlayerColours(CurrentPlayer);
    field.InitSnake();
    TimeBase = TimeBaseFor(GetLevelsDone(CurrentPlayer));
    SetTime(TimeBase);
    const int playerName = CurrentPlayer;
    screen.RepaintField(); // the new level, without its snake

    // The box lies on the start row, centred, as wide as the longest text.
    Segment tail;
    field.snake.Tail(tail);
    screen.PrepareCountdownBox(tail.Y, QString::fromUtf8(CountdownTexts[0]));

    screen.PlayEffect(QStringLiteral("power"), SND_SYNC);
    for (const char *text : CountdownTexts) {
        screen.ShowCountdownText(QString::fromUtf8(text));
        screen.RepaintField();
        ProcessMessages();
        BlinkName(playerName);
    }
    // "Partez !!!" stays until cells are drawn over it.
    screen.SetTimerInterval(IntervalFor(TimeBase));
    field.DrawSnake();
    StartTick = GetTickCount();
    screen.SetTimerEnabled(true);
}
