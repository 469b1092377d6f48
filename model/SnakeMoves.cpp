#include "model/Playfield.h"

#include "model/SnakeCoding.h"

namespace {
constexpr int StartLength = 9;
}

void Playfield::cellChanged(int32_t X, int32_t Y)
{
    if (OnCellChanged)
        OnCellChanged(X, Y);
}

void Playfield::InitSnake()
{
    snake.Clear();
    snake.SetCount(StartLength);
    for (int i = 0; i < StartLength; ++i)
        snake.Put(i, Segment{StartX - i, StartY, dirRight});
}

ProbeResult Playfield::Probe(Direction Dir) const
{
    Segment head;
    snake.Head(head);
    const Segment ahead = Stepped(head, Dir);
    if (!OnField(ahead.X, ahead.Y))
        return prEdge;
    return ClassifyCell(Grid[ahead.X][ahead.Y]);
}

void Playfield::MoveSnake()
{
    Segment head, tail;
    snake.Head(head);
    snake.Tail(tail);
    // The new head keeps its direction: the one it has just moved in.
    snake.Insert(0, Stepped(head, snake.HeadDirection()));
    if (GrowPending != 0) {
        --GrowPending;
    } else {
        snake.Delete(snake.Count() - 1);
        // A start cell near the left edge can leave segments off the field:
        // those are never coded nor drawn.
        if (OnField(tail.X, tail.Y)) {
            Grid[tail.X][tail.Y] = CellEmpty;
            cellChanged(tail.X, tail.Y);
        }
    }
    DrawSnake();
}

void Playfield::DrawSnake()
{
    const auto drawSegment = [this](const Segment &segment, CellCode code) {
        if (!OnField(segment.X, segment.Y))
            return;
        Grid[segment.X][segment.Y] = code;
        cellChanged(segment.X, segment.Y);
    };
    const int32_t last = snake.Count() - 1;
    if (last < 0)
        return;
    // Body first, then the tail, then the head, which always shows. Each
    // segment is read once: a body segment's code needs the next one's
    // direction, which is read as the walk moves on.
    Segment head, segment;
    snake.Get(0, head);
    segment = head; // a lone head shows its own direction
    if (last > 0)
        snake.Get(1, segment);
    const Direction neckDirection = segment.Direction;
    for (int32_t b = 1; b <= last - 1; ++b) {
        Segment next;
        snake.Get(b + 1, next);
        drawSegment(segment, BodyCode(segment.Direction, next.Direction));
        segment = next;
    }
    if (last > 0)
        drawSegment(segment, TailCode(segment.Direction));
    drawSegment(head, HeadCode(neckDirection));
}
