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

bool Game::BlinkName(int player)
{
    const uint32_t game = GameNumber;
    screen.SetPlayerNameVisible(player, false);
    if (!PumpAndGoOn(game))
        return false;
    Sleep(BlinkPause);
    screen.SetPlayerNameVisible(player, true);
    if (!PumpAndGoOn(game))
        return false;
    Sleep(BlinkPause);
    return true;
}

void Game::StartLevel()
{
    BlockingSequence sequence(BlockingDepth);
    const uint32_t game = GameNumber;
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
        screen.Announce(QString::fromUtf8(text));
        // An abandoned game never gets its timer back.
        if (!PumpAndGoOn(game) || !BlinkName(playerName))
            return;
    }
    // "Partez !!!" stays until cells are drawn over it.
    screen.SetTimerInterval(IntervalFor(TimeBase));
    field.DrawSnake();
    StartTick = GetTickCount();
    screen.SetTimerEnabled(true);
}
