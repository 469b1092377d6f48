#include "game/Game.h"

#include "game/Announcements.h"
#include "game/Scoring.h"

namespace {
constexpr int32_t ClockLimit = 9999; // hundredths of a second shown at most
}

Game::Game(Screen &screen) : screen(screen)
{
    field.OnCellChanged = [this](int32_t x, int32_t y) { this->screen.DrawCell(x, y); };
    // A change that waited for a busy folder was saved: the intro's page
    // shows the table as it is now.
    // Not over a record dialog, nor in the middle of a level's start.
    hallOfFame.MayInterrupt = [this] { return BlockingDepth == 0; };
    hallOfFame.OnShownChanged = [this] {
        if (Mode == 0) {
            this->screen.FillPage();
            this->screen.DrawPageText();
        }
    };
}

void Game::SetPoints(int Player, int32_t Value)
{
    Points[Player] = Value;
    screen.ShowPoints(Player, Value);
}

void Game::SetLives(int Player, int32_t Value)
{
    Lives[Player] = Value;
    screen.ShowLives(Player, Value);
}

void Game::SetTime(int32_t Value)
{
    // The clock keeps its true value; the label stops at 9999.
    GameTime = Value;
    screen.ShowTime(Value <= ClockLimit ? Value : ClockLimit);
}

void Game::SetLevelsDone(int Player, int32_t Value)
{
    LevelsDone[Player] = Value;
}

void Game::CountUpTo(int32_t Value)
{
    const int32_t before = GetPoints(CurrentPlayer);
    SetPoints(CurrentPlayer, Value);
    if (EarnsExtraLife(before, GetPoints(CurrentPlayer))) {
        SetLives(CurrentPlayer, GetLives(CurrentPlayer) + 1);
        screen.Announce(ExtraLifeText(CurrentPlayer));
    }
}

void Game::LoadLevel()
{
    field.LoadLevel(GetLevelsDone(CurrentPlayer));
}

void Game::LoadScores()
{
    try {
        hallOfFame.LoadScores();
    } catch (const ScoresDamaged &) {
        screen.DrawPageText(); // the entries that could be read
        throw;
    }
    screen.DrawPageText();
}

void Game::InsertScore(const QString &Name, int32_t NewPoints)
{
    hallOfFame.InsertScore(Name, NewPoints);
    screen.DrawPageText(); // the table read back
    screen.DrawPageText();
}

void Game::ResetScores()
{
    hallOfFame.ResetScores();
    screen.DrawPageText(); // the table read back
    screen.FillPage();
    screen.DrawPageText();
}
