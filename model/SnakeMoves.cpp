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
    const auto drawSegment = [this](int32_t index) {
        TSegment segment;
        Serpent->Get(index, segment);
        if (!OnField(segment.X, segment.Y))
            return;
        Grid[segment.X][segment.Y] = SegmentCode(*Serpent, index);
        DrawCell(segment.X, segment.Y);
    };
    const int32_t last = Serpent->Count() - 1;
    if (last < 0)
        return;
    // Body first, then the tail, then the head, which always shows.
    for (int32_t b = 1; b <= last - 1; ++b)
        drawSegment(b);
    if (last > 0)
        drawSegment(last);
    drawSegment(0);
}
