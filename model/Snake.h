#pragma once

#include <cstdint>
#include <memory>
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

// A snake as a head-first list of segments: index 0 is the head, Count - 1
// the tail. The list owns its records; every read hands out a copy and every
// write takes one. It knows no game rule.
class Snake {
public:
    Snake() = default;
    Snake(const Snake &) = delete;
    Snake &operator=(const Snake &) = delete;
    virtual ~Snake();

    int32_t Count() const;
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

private:
    void checkIndex(int32_t index, int32_t last) const;

    std::vector<std::unique_ptr<Segment>> segments_;
};
