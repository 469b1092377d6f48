#pragma once

#include "model/Playfield.h"

#include <vector>

// A loop over the playfield that a snake of up to 899 segments can follow
// for ever without biting itself: up column 0, right along row 0, then down
// and up the columns 35 .. 1 over rows 1 .. 24 and back into column 0.
// Column 36 is not used.
class ClosedPath {
public:
    ClosedPath();
    int Length() const { return static_cast<int>(cells_.size()); }
    // The arrow key that keeps the playfield's snake on the loop.
    int KeyAhead(const Playfield &field) const;
    // Clears the playfield to bare floor (no wall, no food, nothing left to
    // grow) and lays a snake of `length` segments along the loop; every
    // cell is reported changed, so whoever shows the field draws it.
    void LaySnake(Playfield &field, int length) const;

private:
    struct Cell {
        int x, y;
    };
    int indexOf(int x, int y) const { return index_[x * FieldHeight + y]; }
    Direction directionFrom(int index) const; // toward the next cell

    std::vector<Cell> cells_;
    std::vector<int> index_; // by [x][y]; -1 off the loop
};
