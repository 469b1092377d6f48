#include "support/GameDriver.h"

MainWindow &WindowGameTest::Open(const QStringList &field, int players)
{
    for (int n = 1; n <= 5; ++n)
        dir.WriteLevel(n, field);
    MainWindow &f = MakeWindow();
    if (players == 2)
        f.onTwoPlayers();
    return f;
}

MainWindow &WindowGameTest::StartGame(const QStringList &field, int players)
{
    MainWindow &f = Open(field, players);
    f.onNewGame();
    Forget();
    return f;
}

void WindowGameTest::Forget()
{
    system.log.clear();
    sound.played.clear();
}

void WindowGameTest::Step()
{
    system.now += static_cast<uint32_t>(window->timer.Interval());
    window->onTimer();
}

void WindowGameTest::TickAtClock(int32_t clock)
{
    system.now = window->game.StartTick + static_cast<uint32_t>(clock - window->game.TimeBase) * 10u;
    window->onTimer();
}

Cell WindowGameTest::Head() const
{
    Segment head;
    window->game.field.snake.Head(head);
    return {head.X, head.Y};
}
