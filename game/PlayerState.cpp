/*
 * Keeps each player's points, lives and finished levels and the running clock, rewriting the
 * matching label whenever points, lives or time change, so the panel follows the stored values.
 */
#include "app/Form1.h"

#include "game/Scoring.h"

namespace {
constexpr int32_t ClockLimit = 9999; // hundredths of a second shown at most
}

void TForm1::SetPoints(int Player, int32_t Value)
{
    Points[Player] = Value;
    (Player == 0 ? lblPoints1 : lblPoints2)->SetCaption(QString::number(Value));
}

void TForm1::SetLives(int Player, int32_t Value)
{
    Lives[Player] = Value;
    (Player == 0 ? LblVies1 : LblVies2)->SetCaption(QString::number(Value));
}

void TForm1::SetTime(int32_t Value)
{
    // The clock keeps its true value; the label stops at 9999.
    GameTime = Value;
    LblTemps->SetCaption(QString::number(Value <= ClockLimit ? Value : ClockLimit));
}

void TForm1::SetLevelsDone(int Player, int32_t Value)
{
    LevelsDone[Player] = Value;
}

void TForm1::CountUpTo(int32_t Value)
{
    // Read before SetPoints replaces it: a step from 79990 to 80010 passes 80000 and adds one
    // life.
    const int32_t before = GetPoints(CurrentPlayer);
    SetPoints(CurrentPlayer, Value);
    if (EarnsExtraLife(before, GetPoints(CurrentPlayer)))
        SetLives(CurrentPlayer, GetLives(CurrentPlayer) + 1);
}
