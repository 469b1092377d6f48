#include "bench/ClosedPath.h"

#include <stdexcept>

namespace {
constexpr int LastColumn = FieldWidth - 2; // column 36 stays out of the loop
constexpr int LastRow = FieldHeight - 1;

int keyOf(TDirection direction)
{
    switch (direction) {
    case dirLeft: return 37;
    case dirUp: return 38;
    case dirRight: return 39;
    default: return 40;
    }
}
} // namespace

ClosedPath::ClosedPath() : index_(FieldWidth * FieldHeight, -1)
{
    for (int y = LastRow; y >= 0; --y)
        cells_.push_back({0, y});
    for (int x = 1; x <= LastColumn; ++x)
        cells_.push_back({x, 0});
    // An odd number of columns, starting downward, ends at the bottom of
    // column 1, next to where the loop began.
    bool down = true;
    for (int x = LastColumn; x >= 1; --x, down = !down) {
        for (int k = 1; k <= LastRow; ++k)
            cells_.push_back({x, down ? k : LastRow + 1 - k});
    }
    for (int i = 0; i < Length(); ++i)
        index_[cells_[i].x * FieldHeight + cells_[i].y] = i;
}

TDirection ClosedPath::directionFrom(int index) const
{
    const Cell here = cells_[index % Length()];
    const Cell next = cells_[(index + 1) % Length()];
    if (next.x < here.x)
        return dirLeft;
    if (next.x > here.x)
        return dirRight;
    return next.y < here.y ? dirUp : dirDown;
}

int ClosedPath::KeyAhead(const TForm1 &form) const
{
    TSegment head;
    form.Serpent->Head(head);
    const int index = indexOf(head.X, head.Y);
    if (index < 0)
        throw std::logic_error("the snake has left the loop");
    return keyOf(directionFrom(index));
}

void ClosedPath::LaySnake(TForm1 &form, int length) const
{
    if (length < 2 || length >= Length())
        throw std::logic_error("the snake does not fit the loop");
    for (auto &column : form.Grid)
        column.fill(CellEmpty);
    form.FoodTotal = form.FoodLeft = 1; // never eaten: the level never ends
    form.GrowPending = 0;
    form.Serpent->Clear();
    form.Serpent->SetCount(length);
    // Segment i lies i cells behind the head and steps toward segment i - 1;
    // the head heads on along the loop.
    const int headIndex = length - 1;
    for (int i = 0; i < length; ++i) {
        const int at = headIndex - i;
        form.Serpent->Put(i, TSegment{cells_[at].x, cells_[at].y, directionFrom(at)});
    }
    for (int x = 0; x < FieldWidth; ++x) {
        for (int y = 0; y < FieldHeight; ++y)
            form.DrawCell(x, y);
    }
    form.DrawSerpent();
    form.PaintBoxJeu->Repaint();
}
