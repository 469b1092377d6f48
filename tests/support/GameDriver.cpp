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

TForm1 &GameTest::Open(const QStringList &field, int players)
{
    for (int n = 1; n <= 5; ++n)
        dir.WriteLevel(n, field);
    TForm1 &f = MakeForm();
    if (players == 2)
        f.N2Joueurs1Click();
    return f;
}

TForm1 &GameTest::StartGame(const QStringList &field, int players)
{
    TForm1 &f = Open(field, players);
    f.NouvellePartie1Click();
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
    system.now += static_cast<uint32_t>(form->Timer1->Interval());
    form->Timer1Timer();
}

void GameTest::TickAtClock(int32_t clock)
{
    system.now = form->StartTick + static_cast<uint32_t>(clock - form->TimeBase) * 10u;
    form->Timer1Timer();
}

Cell GameTest::Head() const
{
    TSegment head;
    form->Serpent->Head(head);
    return {head.X, head.Y};
}
