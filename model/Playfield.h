#pragma once

#include "model/CellCodes.h"
#include "model/Probe.h"
#include "model/Snake.h"

#include <array>
#include <cstdint>
#include <functional>

// The playfield: the level's map and cells, the start cell, the food counts
// and the player's snake with its moves. It draws nothing itself: every cell
// whose code it writes is reported through OnCellChanged, and the one who
// shows the field decides what that means on screen.
class Playfield {
public:
    CellGrid Grid{};     // [X][Y]
    CharGrid LevelMap{}; // [X][Y], the level file's characters
    int32_t Level = 0;   // 1..5 once a level is loaded
    int32_t StartX = 0, StartY = 0;
    uint8_t FoodTotal = 0, FoodLeft = 0;
    Snake snake;
    int32_t GrowPending = 0; // coming moves that keep the tail (up to three for each food of a level)

    // Told of each cell (X, Y) whose code was written, on the field or not.
    std::function<void(int32_t X, int32_t Y)> OnCellChanged;

    // Loads the level that follows `levelsDone` completed levels.
    void LoadLevel(int32_t levelsDone);
    void InitSnake();
    ProbeResult Probe(Direction Dir) const;
    void MoveSnake();
    // Writes the snake's segment codes into the grid. Once the grid holds
    // the snake, a move changes the codes of its ends only: after nothing
    // but moves and turns since the last call, only the cells whose code
    // changes are written and reported. Anything else (a level loaded, the
    // snake placed or edited, two segments in one cell) gets the whole snake
    // written and reported again. The cells under the snake are the
    // snake's: code that writes one by hand must place or edit the snake
    // before it is drawn again.
    void DrawSnake();

private:
    void cellChanged(int32_t X, int32_t Y);
    bool codeEndsOnly(const SnakeMark &now);
    bool codeWholeSnake();
    void writeCode(const Segment &segment, CellCode code);
    void rewriteCode(const Segment &segment, CellCode code);

    // What the grid holds of the snake since DrawSnake last ran: the
    // snake's mark then, and whether two of its segments shared a cell.
    struct CodedSnake {
        bool known = false;
        SnakeMark mark;
        bool sharesCells = false;
    };
    CodedSnake coded_;
    // The whole coding that last wrote each cell, to find shared cells.
    std::array<uint32_t, FieldWidth * FieldHeight> codingOfCell_{};
    uint32_t codings_ = 0;
};
