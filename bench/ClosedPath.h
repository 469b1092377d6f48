#pragma once

#include "app/Form1.h"

#include <vector>

// A loop over the playfield that a snake of up to 899 segments can follow
// for ever without biting itself: up column 0, right along row 0, then down
// and up the columns 35 .. 1 over rows 1 .. 24 and back into column 0.
// Column 36 is not used.
class ClosedPath {
public:
    ClosedPath();
    int Length() const { return static_cast<int>(cells_.size()); }
    // The arrow key that keeps the form's snake on the loop.
    int KeyAhead(const TForm1 &form) const;
    // Clears the playfield to bare floor (no wall, no food, nothing left to
    // grow) and lays a snake of `length` segments along the loop, drawn and
    // shown.
    void LaySnake(TForm1 &form, int length) const;

private:
    struct Cell {
        int x, y;
    };
    int indexOf(int x, int y) const { return index_[x * FieldHeight + y]; }
    TDirection directionFrom(int index) const; // toward the next cell

    std::vector<Cell> cells_;
    std::vector<int> index_; // by [x][y]; -1 off the loop
};
