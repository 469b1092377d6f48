#include "render/DrawnCells.h"

bool DrawnCells::Shows(int x, int y, const Look &look, uint64_t bufferVersion)
{
    // Other drawing into the back buffer (the countdown's text, a resize)
    // may have covered any cell.
    if (bufferVersion != bufferVersion_) {
        forgetAll();
        return false;
    }
    const Entry &entry = cells_[x * FieldHeight + y];
    return entry.known && entry.look == look;
}

void DrawnCells::Drawn(int x, int y, const Look &look, uint64_t bufferVersion)
{
    cells_[x * FieldHeight + y] = Entry{look, true};
    bufferVersion_ = bufferVersion;
}

void DrawnCells::forgetAll()
{
    for (Entry &entry : cells_)
        entry.known = false;
}
