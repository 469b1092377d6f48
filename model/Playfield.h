#pragma once

#include "model/CellCodes.h"
#include "model/Probe.h"
#include "model/Snake.h"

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
    uint8_t GrowPending = 0; // coming moves that keep the tail

    // Told of each cell (X, Y) whose code was written, on the field or not.
    std::function<void(int32_t X, int32_t Y)> OnCellChanged;

    // Loads the level that follows `levelsDone` completed levels.
    void LoadLevel(int32_t levelsDone);
    void InitSnake();
    ProbeResult Probe(Direction Dir) const;
    void MoveSnake();
    // Writes the snake's segment codes into the grid.
    void DrawSnake();

private:
    void cellChanged(int32_t X, int32_t Y);
};
