#include "bench/ClosedPath.h"

#include <stdexcept>

namespace {
constexpr int LastColumn = FieldWidth - 2; // column 36 stays out of the loop
constexpr int LastRow = FieldHeight - 1;

int keyOf(Direction direction)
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

Direction ClosedPath::directionFrom(int index) const
{
    const Cell here = cells_[index % Length()];
    const Cell next = cells_[(index + 1) % Length()];
    if (next.x < here.x)
        return dirLeft;
    if (next.x > here.x)
        return dirRight;
    return next.y < here.y ? dirUp : dirDown;
}

int ClosedPath::KeyAhead(const Playfield &field) const
{
    Segment head;
    field.snake.Head(head);
    const int index = indexOf(head.X, head.Y);
    if (index < 0)
        throw std::logic_error("the snake has left the loop");
    return keyOf(directionFrom(index));
}

void ClosedPath::LaySnake(Playfield &field, int length) const
{
    if (length < 2 || length >= Length())
        throw std::logic_error("the snake does not fit the loop");
    for (auto &column : field.Grid)
        column.fill(CellEmpty);
    field.FoodTotal = field.FoodLeft = 1; // never eaten: the level never ends
    field.GrowPending = 0;
    field.snake.Clear();
    field.snake.SetCount(length);
    // Segment i lies i cells behind the head and steps toward segment i - 1;
    // the head heads on along the loop.
    const int headIndex = length - 1;
    for (int i = 0; i < length; ++i) {
        const int at = headIndex - i;
        field.snake.Put(i, Segment{cells_[at].x, cells_[at].y, directionFrom(at)});
    }
    if (field.OnCellChanged) {
        for (int x = 0; x < FieldWidth; ++x) {
            for (int y = 0; y < FieldHeight; ++y)
                field.OnCellChanged(x, y);
        }
    }
    field.DrawSnake();
}
