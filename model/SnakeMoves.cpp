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
    const SnakeMark now = snake.Mark();
    const bool sharesCells = codeEndsOnly(now) ? false : codeWholeSnake();
    coded_ = CodedSnake{true, now, sharesCells};
}

// Since the snake was last coded it has at most gained a head and lost its
// tail, and no two segments shared a cell: the new head, the old head (now
// the neck) and the new tail are the only segments whose code can change.
// False when that is not so, or when the new head lands on the snake, and
// nothing is written then.
bool Playfield::codeEndsOnly(const SnakeMark &now)
{
    constexpr int32_t ShortestSnake = 3; // a head, a neck that is no tail, a tail
    const SnakeMark &then = coded_.mark;
    if (!coded_.known || coded_.sharesCells || now.OtherChanges != then.OtherChanges)
        return false;
    const int64_t gained = then.HeadSerial - now.HeadSerial;
    const int64_t lost = then.EndSerial - now.EndSerial;
    if (gained < 0 || gained > 1 || lost < 0 || lost > 1 || then.EndSerial - then.HeadSerial < ShortestSnake
        || snake.Count() < ShortestSnake)
        return false;

    Segment head, neck, behindNeck, tail;
    snake.Get(0, head);
    snake.Get(1, neck);
    snake.Get(2, behindNeck);
    snake.Tail(tail);
    if (gained == 1 && OnField(head.X, head.Y) && ClassifyCell(Grid[head.X][head.Y]) == prBody)
        return false; // a bite: the cell is shared
    // In the order of a whole coding: body, tail, head.
    if (gained == 1)
        rewriteCode(neck, BodyCode(neck.Direction, behindNeck.Direction));
    if (lost == 1)
        rewriteCode(tail, TailCode(tail.Direction));
    if (gained == 1)
        rewriteCode(head, HeadCode(neck.Direction));
    return true;
}

// Body first, then the tail, then the head, which always shows; every
// segment's cell is written and reported. True when two segments share a
// cell.
bool Playfield::codeWholeSnake()
{
    if (++codings_ == 0) {
        codingOfCell_.fill(0);
        codings_ = 1;
    }
    bool sharesCells = false;
    const auto code = [&](const Segment &segment, CellCode cellCode) {
        if (!OnField(segment.X, segment.Y))
            return;
        uint32_t &coding = codingOfCell_[segment.X * FieldHeight + segment.Y];
        sharesCells = sharesCells || coding == codings_;
        coding = codings_;
        writeCode(segment, cellCode);
    };
    const int32_t last = snake.Count() - 1;
    if (last < 0)
        return false;
    // Each segment is read once: a body segment's code needs the next one's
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
        code(segment, BodyCode(segment.Direction, next.Direction));
        segment = next;
    }
    if (last > 0)
        code(segment, TailCode(segment.Direction));
    code(head, HeadCode(neckDirection));
    return sharesCells;
}

// Segments off the field (a start cell near its left edge) are never coded.
void Playfield::writeCode(const Segment &segment, CellCode code)
{
    if (!OnField(segment.X, segment.Y))
        return;
    Grid[segment.X][segment.Y] = code;
    cellChanged(segment.X, segment.Y);
}

void Playfield::rewriteCode(const Segment &segment, CellCode code)
{
    if (OnField(segment.X, segment.Y) && Grid[segment.X][segment.Y] != code)
        writeCode(segment, code);
}
