#pragma once

#include <cstdint>
#include <vector>

// Columns (X) grow to the right, rows (Y) downward.
enum Direction : uint8_t { dirLeft = 0, dirRight = 1, dirUp = 2, dirDown = 3, dirNone = 4 };

inline constexpr Direction OppositeDir[5] = {dirRight, dirLeft, dirDown, dirUp, dirNone};

// One cell of a snake. For the head, Direction is the direction of the next
// move; for every other segment, the step from its cell to the cell of the
// segment before it (toward the head).
struct Segment {
    int32_t X = 0;
    int32_t Y = 0;
    ::Direction Direction = dirLeft;
};

// The cell one step away in a direction (dirNone stays put).
Segment Stepped(Segment segment, Direction direction);

// Where a snake's list stands, for whoever keeps something drawn from it up
// to date. Every segment gets a serial number when it joins the list and
// keeps it: one below the head's for a segment inserted at the head. Two
// marks whose OtherChanges agree tell which segments the list gained at its
// head and lost at its tail in between; the rest are the same segments with
// the same values, apart from the head's direction.
struct SnakeMark {
    uint64_t OtherChanges = 0; // any change but those at the ends and a turn of the head
    int64_t HeadSerial = 0;
    int64_t EndSerial = 0; // one past the tail's
};

// A snake as a head-first list of segments: index 0 is the head, Count - 1
// the tail. Every read hands out a copy and every write takes one. It knows
// no game rule. The segments lie in a ring, so that a move (a segment
// inserted at the head, the tail deleted) costs the same at any length.
class Snake {
public:
    Snake() = default;
    Snake(const Snake &) = delete;
    Snake &operator=(const Snake &) = delete;
    virtual ~Snake() = default;

    int32_t Count() const { return count_; }
    // Bad indices raise PlatformError and leave the list as it was.
    void Get(int32_t Index, Segment &Seg) const;
    void Put(int32_t Index, const Segment &Seg);
    void Insert(int32_t Index, const Segment &Seg);
    void Delete(int32_t Index);
    void Clear();
    // Appends N - Count zero-filled segments at the tail.
    void SetCount(int32_t N);

    // On an empty list these two leave Seg untouched.
    void Head(Segment &Seg) const;
    void Tail(Segment &Seg) const;
    void PutHead(const Segment &Seg);
    Direction HeadDirection() const;
    void SetHeadDirection(Direction D);

    SnakeMark Mark() const { return {otherChanges_, headSerial_, headSerial_ + count_}; }

private:
    void checkIndex(int32_t index, int32_t last) const;
    Segment &at(int32_t index) { return ring_[slotOf(headSerial_ + index)]; }
    const Segment &at(int32_t index) const { return ring_[slotOf(headSerial_ + index)]; }
    std::size_t slotOf(int64_t serial) const { return static_cast<uint64_t>(serial) & (ring_.size() - 1); }
    void makeRoomForOneMore();

    std::vector<Segment> ring_; // a power of two long; segment of serial s at slotOf(s)
    int64_t headSerial_ = 0;
    int32_t count_ = 0;
    uint64_t otherChanges_ = 0;
};
