#include "app/Form1.h"

#include "game/Keys.h"
#include "game/Scoring.h"
#include "halloffame/AskName.h"
#include "platform/System.h"

namespace {
constexpr int32_t ClockLimit = 9999;       // hundredths: a later clock loses a life
constexpr int FoodCountUpPause = 300;      // milliseconds per food cell
constexpr int TimeCountUpPause = 300;      // milliseconds at every multiple of 500
constexpr int32_t TimeCountUpStart = 11000;
constexpr int32_t TimeBonusBase = 1000;
constexpr uint8_t GrowthPerFood = 3;
} // namespace

void FlushKeys()
{
    System().DiscardQueuedKeys();
}

bool TForm1::PumpAndGoOn(uint32_t game)
{
    ProcessMessages();
    return GameNumber == game;
}

void TForm1::GameTick()
{
    const uint32_t game = GameNumber;
    // The clock counts from the end of the countdown; unsigned arithmetic
    // survives a wrap of the millisecond counter.
    Elapsed = static_cast<int32_t>((GetTickCount() - StartTick) / 10u);
    SetTime(TimeBase + Elapsed);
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
    const TDirection turn = DirectionOfKey(PendingKey);
    if (turn != dirNone && Probe(turn) != prWall) {
        Serpent->SetHeadDirection(turn);
        FlushKeys();
        PendingKey = 0;
    }

    const TProbe ahead = Probe(Serpent->HeadDirection());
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
            PlayEffect(QStringLiteral("move"), SND_ASYNC);
        if (move)
            MoveSerpent();
        DrawSerpent();
    }
    PaintBoxJeu->Repaint();
}

void TForm1::LifeLostSequence(TProbe R)
{
    const uint32_t game = GameNumber;
    Timer1->SetEnabled(false);
    if (R == prBody)
        MoveSerpent(); // the head shows on the cell it bit
    PaintBoxJeu->Repaint();
    PlayEffect(QStringLiteral("ohno"), SND_SYNC);
    SetLives(CurrentPlayer, GetLives(CurrentPlayer) - 1);

    const int32_t base = GetPoints(CurrentPlayer);
    const int32_t eaten = FoodTotal - FoodLeft;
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

    if (Lives[0] + Lives[1] != 0)
        StartLevel();
    else
        GameOverSequence();
}

bool TForm1::EatSequence()
{
    GrowPending += GrowthPerFood;
    PlayEffect(QStringLiteral("eat"), SND_ASYNC);
    --FoodLeft;
    if (FoodLeft != 0)
        return false;

    const uint32_t game = GameNumber;
    Timer1->SetEnabled(false);
    const int32_t base = GetPoints(CurrentPlayer);
    const int32_t multiplier = GetLevelsDone(CurrentPlayer) + 1;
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

void TForm1::GameOverSequence()
{
    // One name text for both dialogs: player 2's opens with player 1's name.
    QString name;
    const auto offerRecord = [&](int player, const QString &prompt) {
        // An equal score is no record.
        if (GetPoints(player) <= HallOfFame[RankedScores - 1].Points)
            return;
        PlayEffect(QStringLiteral("applause"), SND_SYNC);
        const bool toons = Style == StyleToons;
        const TColor back = toons ? ToonsWindowColor : clBlack;
        const TColor font = toons ? clPurple : RandomColor();
        AskName(QStringLiteral("C'est un nouveau record !"), prompt, name, back, font);
        InsertScore(name, GetPoints(player));
    };
    // The intro comes back after every game over, also when a record could
    // not be saved; the error box then shows over it.
    try {
        offerRecord(0, QStringLiteral("Joueur 1, quel est votre nom ?"));
        offerRecord(1, QStringLiteral("Joueur 2, quel est votre nom ?"));
    } catch (...) {
        SetMode(0);
        throw;
    }
    SetMode(0);
}
