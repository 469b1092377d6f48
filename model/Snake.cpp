/*
 * Stores the snake in a ring addressed by serial number: index plus headSerial_, masked to the
 * ring's size. A move therefore shifts nothing: inserting at the head lowers headSerial_ and
 * deleting the tail lowers count_. Changes those two numbers cannot express raise otherChanges_,
 * which tells holders of an older mark to start afresh.
 */
#include "model/Snake.h"

#include "platform/Errors.h"

namespace {
constexpr std::size_t SmallestRing = 16;
}

Segment Stepped(Segment segment, Direction direction)
{
    switch (direction) {
    case dirLeft: --segment.X; break;
    case dirRight: ++segment.X; break;
    case dirUp: --segment.Y; break;
    case dirDown: ++segment.Y; break;
    case dirNone: break;
    }
    return segment;
}

void Snake::checkIndex(int32_t index, int32_t last) const
{
    if (index < 0 || index > last)
        RaiseListIndexError(index);
}

void Snake::makeRoomForOneMore()
{
    if (static_cast<std::size_t>(count_) < ring_.size())
        return;
    // The size must stay a power of two, because slots are found by masking with size - 1.
    std::vector<Segment> bigger(ring_.empty() ? SmallestRing : 2 * ring_.size());
    const std::size_t mask = bigger.size() - 1;
    // Serials survive the growth but slots may not: serial -1 sits in slot 15 of 16 and moves to
    // slot 31 of 32.
    for (int32_t i = 0; i < count_; ++i)
        bigger[static_cast<uint64_t>(headSerial_ + i) & mask] = at(i);
    ring_.swap(bigger);
}

void Snake::Get(int32_t Index, Segment &Seg) const
{
    checkIndex(Index, count_ - 1);
    Seg = at(Index);
}

void Snake::Put(int32_t Index, const Segment &Seg)
{
    checkIndex(Index, count_ - 1);
    at(Index) = Seg;
    ++otherChanges_;
}

void Snake::Insert(int32_t Index, const Segment &Seg)
{
    checkIndex(Index, count_);
    makeRoomForOneMore();
    if (Index == 0) {
        // Serials may go negative; the unsigned cast in slotOf() makes them wrap round to the
        // ring's end.
        --headSerial_;
        ++count_;
        at(0) = Seg;
        return;
    }
    ++count_;
    // Copies from the tail end backwards, so no segment is overwritten before it has moved.
    for (int32_t i = count_ - 1; i > Index; --i)
        at(i) = at(i - 1);
    at(Index) = Seg;
    ++otherChanges_;
}

void Snake::Delete(int32_t Index)
{
    checkIndex(Index, count_ - 1);
    // Losing the tail already shows in the mark's EndSerial, so only a deletion further forward
    // counts as another change.
    if (Index != count_ - 1) {
        for (int32_t i = Index; i < count_ - 1; ++i)
            at(i) = at(i + 1);
        ++otherChanges_;
    }
    --count_;
}

void Snake::Clear()
{
    count_ = 0;
    ++otherChanges_;
}

void Snake::SetCount(int32_t N)
{
    if (count_ >= N)
        return;
    while (count_ < N) {
        makeRoomForOneMore();
        ++count_;
        // The slot may still hold a segment deleted earlier, so it has to be reset explicitly.
        at(count_ - 1) = Segment{};
    }
    ++otherChanges_;
}

void Snake::Head(Segment &Seg) const
{
    if (count_ > 0)
        Seg = at(0);
}

void Snake::Tail(Segment &Seg) const
{
    if (count_ > 0)
        Seg = at(count_ - 1);
}

void Snake::PutHead(const Segment &Seg)
{
    Put(0, Seg);
}

Direction Snake::HeadDirection() const
{
    return count_ > 0 ? at(0).Direction : dirNone;
}

// A turn changes only the head's direction: not an "other change" of the
// list's mark.
void Snake::SetHeadDirection(Direction D)
{
    // An empty list has no head to turn and raises here, whereas HeadDirection() answers dirNone.
    checkIndex(0, count_ - 1);
    at(0).Direction = D;
}
