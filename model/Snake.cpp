#include "model/Snake.h"

#include "platform/Errors.h"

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

Snake::~Snake()
{
    Clear();
}

int32_t Snake::Count() const
{
    return static_cast<int32_t>(segments_.size());
}

void Snake::checkIndex(int32_t index, int32_t last) const
{
    if (index < 0 || index > last)
        RaiseListIndexError(index);
}

void Snake::Get(int32_t Index, Segment &Seg) const
{
    checkIndex(Index, Count() - 1);
    Seg = *segments_[Index];
}

void Snake::Put(int32_t Index, const Segment &Seg)
{
    checkIndex(Index, Count() - 1);
    *segments_[Index] = Seg;
}

void Snake::Insert(int32_t Index, const Segment &Seg)
{
    checkIndex(Index, Count());
    segments_.insert(segments_.begin() + Index, std::make_unique<Segment>(Seg));
}

void Snake::Delete(int32_t Index)
{
    checkIndex(Index, Count() - 1);
    segments_.erase(segments_.begin() + Index);
}

void Snake::Clear()
{
    for (auto &segment : segments_)
        segment.reset();
    segments_.clear();
}

void Snake::SetCount(int32_t N)
{
    while (Count() < N)
        segments_.push_back(std::make_unique<Segment>());
}

void Snake::Head(Segment &Seg) const
{
    if (Count() > 0)
        Seg = *segments_.front();
}

void Snake::Tail(Segment &Seg) const
{
    if (Count() > 0)
        Seg = *segments_.back();
}

void Snake::PutHead(const Segment &Seg)
{
    Put(0, Seg);
}

Direction Snake::HeadDirection() const
{
    Segment head;
    head.Direction = dirNone;
    Head(head);
    return head.Direction;
}

void Snake::SetHeadDirection(Direction D)
{
    Segment head;
    Head(head);
    head.Direction = D;
    PutHead(head);
}
