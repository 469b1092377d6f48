#include "game/Game.h"

#include "game/Announcements.h"
#include "game/Keys.h"
#include "game/Scoring.h"
#include "platform/System.h"

#include <algorithm>
#include <optional>

namespace {
constexpr int32_t ClockLimit = 9999;       // hundredths: a later clock loses a life
constexpr int32_t ClockWarning = ClockLimit - 1000; // ten seconds are left after it
constexpr int FoodCountUpPause = 300;      // milliseconds per food cell
constexpr int TimeCountUpPause = 300;      // milliseconds at every multiple of 500
constexpr int32_t TimeCountUpStart = 11000;
constexpr int32_t TimeBonusBase = 1000;
constexpr uint8_t GrowthPerFood = 3;

void FlushKeys()
{
    CurrentSystem().DiscardQueuedKeys();
}
} // namespace

bool Game::PumpAndGoOn(uint32_t game)
{
    ProcessMessages();
    return GameNumber == game;
}

void Game::GameTick()
{
    const uint32_t game = GameNumber;
    // The clock counts from the end of the countdown; unsigned arithmetic
    // survives a wrap of the millisecond counter.
    Elapsed = static_cast<int32_t>((GetTickCount() - StartTick) / 10u);
    const int32_t before = GameTime;
    SetTime(TimeBase + Elapsed);
    // The clock is read on demand; only the last ten seconds are told, once.
    if (before <= ClockWarning && GameTime > ClockWarning && GameTime <= ClockLimit)
        screen.Announce(TimeRunningOutText());
    // Escape or a new game in this pump ends the step of the game it left.
    if (!PumpAndGoOn(game))
        return;
    LifeLost = false;
    bool eat = false;
    if (GameTime > ClockLimit)
        LifeLost = true;
    if (KeyIsDown(VK_ESCAPE))
        return;

    // A turn toward a wall stays pending and is tried again next tick.
    const Direction turn = DirectionOfKey(PendingKey);
    if (turn != dirNone && field.Probe(turn) != prWall) {
        field.snake.SetHeadDirection(turn);
        FlushKeys();
        PendingKey = 0;
    }

    const ProbeResult ahead = field.Probe(field.snake.HeadDirection());
    bool move = true;
    switch (ahead) {
    case prWall:
    case prEdge: move = false; break; // halted, unharmed
    case prBody: LifeLost = true; break;
    case prFood: eat = true; break;
    case prFree: break;
    }

    if (LifeLost) {
        LifeLostSequence(ahead);
    } else if (eat && EatSequence()) {
        // The level was completed and the next one has started.
    } else {
        if (!eat)
            screen.PlayEffect(QStringLiteral("move"), SND_ASYNC);
        if (move)
            field.MoveSnake();
        field.DrawSnake();
    }
    screen.RepaintField();
}

void Game::LifeLostSequence(ProbeResult R)
{
    const uint32_t game = GameNumber;
    screen.SetTimerEnabled(false);
    if (R == prBody)
        field.MoveSnake(); // the head shows on the cell it bit
    screen.RepaintField();
    screen.PlayEffect(QStringLiteral("ohno"), SND_SYNC);
    SetLives(CurrentPlayer, GetLives(CurrentPlayer) - 1);
    screen.Announce(LifeLostText(CurrentPlayer, GetLives(CurrentPlayer)));

    const int32_t base = GetPoints(CurrentPlayer);
    const int32_t eaten = field.FoodTotal - field.FoodLeft;
    for (int32_t i = 1; i <= eaten; ++i) {
        CountUpTo(base + FoodBonus(i));
        if (!PumpAndGoOn(game))
            return;
        Sleep(FoodCountUpPause);
    }

    // The turn passes in a two-player game, skipping a player without lives.
    if (PlayerCount == 2)
        CurrentPlayer = 1 - CurrentPlayer;
    while (Lives[CurrentPlayer] == 0 && Lives[0] + Lives[1] != 0)
        CurrentPlayer = 1 - CurrentPlayer;

    if (Lives[0] + Lives[1] == 0) {
        GameOverSequence();
        return;
    }
    if (PlayerCount == 2)
        screen.Announce(TurnText(CurrentPlayer));
    StartLevel();
}

bool Game::EatSequence()
{
    field.GrowPending += GrowthPerFood;
    screen.PlayEffect(QStringLiteral("eat"), SND_ASYNC);
    --field.FoodLeft;
    if (field.FoodLeft != 0)
        return false;

    const uint32_t game = GameNumber;
    screen.SetTimerEnabled(false);
    const int32_t base = GetPoints(CurrentPlayer);
    const int32_t multiplier = GetLevelsDone(CurrentPlayer) + 1;
    // The count-up ends on the bonus of the time shown.
    screen.Announce(LevelDoneText(TimeBonus(GameTime, TimeBonusBase, multiplier)));
    for (int32_t t = TimeCountUpStart; t >= GameTime; --t) {
        CountUpTo(base + TimeBonus(t, TimeBonusBase, multiplier));
        if (!PumpAndGoOn(game))
            return true;
        if (t % 500 == 0)
            Sleep(TimeCountUpPause);
    }
    SetLevelsDone(CurrentPlayer, GetLevelsDone(CurrentPlayer) + 1);
    StartLevel();
    return true;
}

void Game::GameOverSequence()
{
    const uint32_t game = GameNumber;
    // One name text for both dialogs: player 2's opens with player 1's name.
    QString name;
    bool recordOffered = false;
    std::optional<int32_t> lowestKept; // the points of the lowest record kept
    const auto offerRecord = [&](int player, const QString &prompt) {
        // The table a save would start from at this moment, which another
        // copy may have changed since start-up; for player 2, after player
        // 1's record.
        if (!hallOfFame.Ranks(GetPoints(player)))
            return;
        screen.Announce(recordOffered ? RecordText(player) : GameOverText(player));
        recordOffered = true;
        // Once the game is ending (the window closed, a logout) no dialog is
        // asked that would not show, and a record whose name was not given
        // is kept without one: the name typed for the other player is not
        // this player's.
        QString given;
        if (GameNumber == game)
            screen.PlayEffect(QStringLiteral("applause"), SND_SYNC);
        if (GameNumber == game)
            screen.AskName(QStringLiteral("C'est un nouveau record !"), prompt, name);
        if (GameNumber == game)
            given = name;
        InsertScore(given, GetPoints(player));
        lowestKept = std::min(lowestKept.value_or(GetPoints(player)), GetPoints(player));
    };
    // Each player's record is offered and saved on its own: a save that
    // fails is shown, and the next player is still asked.
    for (int player = 0; player < 2; ++player) {
        try {
            offerRecord(player, player == 0 ? QStringLiteral("Joueur 1, quel est votre nom ?")
                                            : QStringLiteral("Joueur 2, quel est votre nom ?"));
        } catch (const PlatformError &error) {
            ReportError(error);
        }
    }
    if (!recordOffered)
        screen.Announce(NoRecordText());
    // The intro comes back after every game over, also when a record could
    // not be saved.
    SetMode(0);
    if (lowestKept && GameNumber == game)
        screen.Announce(NewTableText(hallOfFame, *lowestKept));
}
