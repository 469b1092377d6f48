/*
 * Keeps a head-first list whose segments are each allocated on their own and owned by the list.
 * Values are copied in and out, so callers never hold a stored segment. Indexed access goes
 * through checkIndex() before the list is touched, whereas Head() and Tail() quietly do nothing on
 * an empty list.
 */
#include "model/Serpent.h"

#include "platform/Errors.h"

TSegment Stepped(TSegment segment, TDirection direction)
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

TSerpent::~TSerpent()
{
    Clear();
}

int32_t TSerpent::Count() const
{
    return static_cast<int32_t>(segments_.size());
}

void TSerpent::checkIndex(int32_t index, int32_t last) const
{
    // `last` is inclusive: Insert() passes Count() so that it can append, the others Count() - 1,
    // which on an empty list refuses every index.
    if (index < 0 || index > last)
        RaiseListIndexError(index);
}

void TSerpent::Get(int32_t Index, TSegment &Seg) const
{
    checkIndex(Index, Count() - 1);
    Seg = *segments_[Index];
}

void TSerpent::Put(int32_t Index, const TSegment &Seg)
{
    checkIndex(Index, Count() - 1);
    *segments_[Index] = Seg;
}

void TSerpent::Insert(int32_t Index, const TSegment &Seg)
{
    checkIndex(Index, Count());
    segments_.insert(segments_.begin() + Index, std::make_unique<TSegment>(Seg));
}

void TSerpent::Delete(int32_t Index)
{
    checkIndex(Index, Count() - 1);
    segments_.erase(segments_.begin() + Index);
}

void TSerpent::Clear()
{
    for (auto &segment : segments_)
        segment.reset();
    segments_.clear();
}

void TSerpent::SetCount(int32_t N)
{
    // Only grows the list; an N at or below Count() changes nothing.
    while (Count() < N)
        segments_.push_back(std::make_unique<TSegment>());
}

void TSerpent::Head(TSegment &Seg) const
{
    if (Count() > 0)
        Seg = *segments_.front();
}

void TSerpent::Tail(TSegment &Seg) const
{
    if (Count() > 0)
        Seg = *segments_.back();
}

void TSerpent::PutHead(const TSegment &Seg)
{
    Put(0, Seg);
}

TDirection TSerpent::HeadDirection() const
{
    TSegment head;
    // Head() leaves its argument alone when the list is empty, so this preset becomes the answer.
    head.Direction = dirNone;
    Head(head);
    return head.Direction;
}

void TSerpent::SetHeadDirection(TDirection D)
{
    TSegment head;
    Head(head);
    head.Direction = D;
    // On an empty list the index check in Put() raises here, before anything is stored.
    PutHead(head);
}
