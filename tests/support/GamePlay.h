#pragma once

#include "game/Game.h"
#include "support/Levels.h"

#include <QStringList>

// Whole games played on the fake desktop's clock, through the game alone or
// through the main window. `Fixture` gives the fake `system` and `sound`,
// Open(field, players), and the game it plays: PlayedGame(), StartNewGame(),
// TimerInterval() and FireTimer().
template <class Fixture>
class GamePlay : public Fixture {
protected:
    // Opens with the field, starts a game and forgets what the start logged.
    auto &StartGame(const QStringList &field, int players = 1)
    {
        auto &opened = this->Open(field, players);
        this->StartNewGame();
        Forget();
        return opened;
    }
    void Forget()
    {
        this->system.log.clear();
        this->sound.played.clear();
    }
    // One timer event, a timer interval after the previous one.
    void Step()
    {
        this->system.now += static_cast<uint32_t>(this->TimerInterval());
        this->FireTimer();
    }
    // One timer event at the moment the clock reads `clock`.
    void TickAtClock(int32_t clock)
    {
        const Game &game = this->PlayedGame();
        this->system.now = game.StartTick + static_cast<uint32_t>(clock - game.TimeBase) * 10u;
        this->FireTimer();
    }
    // The current player runs out of time: a life lost, no food eaten.
    void RunOutOfTime() { TickAtClock(10000); }
    Cell Head() const
    {
        Segment head;
        this->PlayedGame().field.snake.Head(head);
        return {head.X, head.Y};
    }
};
