#pragma once

#include "model/CellCodes.h"
#include "render/CellPictures.h"

#include <array>
#include <cstdint>

// What each playfield cell of the back buffer shows, so that a cell drawn
// again with the picture it already shows costs nothing: a level start, a
// bite or a style change reports cells whose picture has not changed.
class DrawnCells {
public:
    // How a cell looks: its tile, and the version of the sheet it came from
    // (a reloaded sheet may hold other pictures at the same place).
    struct Look {
        TilePlace tile;
        uint64_t sheetVersion;
        bool operator==(const Look &) const = default;
    };

    // True when cell (x, y) shows `look` and nothing else has drawn into the
    // back buffer (now at `bufferVersion`) since this record was kept.
    bool Shows(int x, int y, const Look &look, uint64_t bufferVersion);
    void Drawn(int x, int y, const Look &look, uint64_t bufferVersion);

private:
    struct Entry {
        Look look;
        bool known = false;
    };
    void forgetAll();

    std::array<Entry, FieldWidth * FieldHeight> cells_{};
    uint64_t bufferVersion_ = 0; // the back buffer's version after the last record
};
