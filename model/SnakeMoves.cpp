#include "app/Form1.h"

#include "model/SnakeCoding.h"

namespace {
constexpr int StartLength = 9;
}

void TForm1::InitSerpent()
{
    Serpent->Clear();
    Serpent->SetCount(StartLength);
    for (int i = 0; i < StartLength; ++i)
        Serpent->Put(i, TSegment{StartX - i, StartY, dirRight});
}

TProbe TForm1::Probe(TDirection Dir)
{
    TSegment head;
    Serpent->Head(head);
    const TSegment ahead = Stepped(head, Dir);
    if (!OnField(ahead.X, ahead.Y))
        return prEdge;
    return ClassifyCell(Grid[ahead.X][ahead.Y]);
}

void TForm1::MoveSerpent()
{
    TSegment head, tail;
    Serpent->Head(head);
    Serpent->Tail(tail);
    // The new head keeps its direction: the one it has just moved in.
    Serpent->Insert(0, Stepped(head, Serpent->HeadDirection()));
    if (GrowPending != 0) {
        --GrowPending;
    } else {
        Serpent->Delete(Serpent->Count() - 1);
        // A start cell near the left edge can leave segments off the field:
        // those are never coded nor drawn.
        if (OnField(tail.X, tail.Y)) {
            Grid[tail.X][tail.Y] = CellEmpty;
            DrawCell(tail.X, tail.Y);
        }
    }
    DrawSerpent();
}

void TForm1::DrawSerpent()
{
    const auto drawSegment = [this](const TSegment &segment, TCellCode code) {
        if (!OnField(segment.X, segment.Y))
            return;
        Grid[segment.X][segment.Y] = code;
        DrawCell(segment.X, segment.Y);
    };
    const int32_t last = Serpent->Count() - 1;
    if (last < 0)
        return;
    // Body first, then the tail, then the head, which always shows. Each
    // segment is read once: a body segment's code needs the next one's
    // direction, which is read as the walk moves on.
    TSegment head, segment;
    Serpent->Get(0, head);
    segment = head; // a lone head shows its own direction
    if (last > 0)
        Serpent->Get(1, segment);
    const TDirection neckDirection = segment.Direction;
    for (int32_t b = 1; b <= last - 1; ++b) {
        TSegment next;
        Serpent->Get(b + 1, next);
        drawSegment(segment, BodyCode(segment.Direction, next.Direction));
        segment = next;
    }
    if (last > 0)
        drawSegment(segment, TailCode(segment.Direction));
    drawSegment(head, HeadCode(neckDirection));
}
