#include "support/GameDriver.h"

QString Row(std::initializer_list<std::pair<int, char>> cells)
{
    QString row(FieldWidth, QLatin1Char(' '));
    for (const auto &[x, c] : cells)
        row[x] = QLatin1Char(c);
    return row;
}

QStringList RowsFrom(int top, const QStringList &rows)
{
    QStringList all;
    for (int y = 0; y < top; ++y)
        all << QString();
    return all + rows;
}

QStringList StartRow(std::initializer_list<std::pair<int, char>> cells)
{
    return RowsFrom(12, {Row(cells)});
}

std::ostream &operator<<(std::ostream &out, const Cell &cell)
{
    return out << "(" << cell.x << "," << cell.y << ")";
}

MainWindow &GameTest::Open(const QStringList &field, int players)
{
    for (int n = 1; n <= 5; ++n)
        dir.WriteLevel(n, field);
    MainWindow &f = MakeWindow();
    if (players == 2)
        f.onTwoPlayers();
    return f;
}

MainWindow &GameTest::StartGame(const QStringList &field, int players)
{
    MainWindow &f = Open(field, players);
    f.onNewGame();
    Forget();
    return f;
}

void GameTest::Forget()
{
    system.log.clear();
    sound.played.clear();
}

void GameTest::Step()
{
    system.now += static_cast<uint32_t>(window->timer.Interval());
    window->onTimer();
}

void GameTest::TickAtClock(int32_t clock)
{
    system.now = window->game.StartTick + static_cast<uint32_t>(clock - window->game.TimeBase) * 10u;
    window->onTimer();
}

Cell GameTest::Head() const
{
    Segment head;
    window->game.field.snake.Head(head);
    return {head.X, head.Y};
}
