#pragma once

#include "model/CellCodes.h"

#include <QSize>

#include <cstdint>

// Where the picture of a playfield cell comes from, in each drawing style.
enum class TileSheet : uint8_t { Snake, Terrain, Retro, Black };

struct TilePlace {
    TileSheet sheet;
    int x; // top-left pixel of the 16 x 16 tile in its sheet
    int y;
    bool operator==(const TilePlace &) const = default;
};

inline constexpr int ToonPitch = 17;        // toon sheets: 16-pixel tiles, one gap column
inline constexpr int ToonBackgroundTile = 19; // of the snake sheet
inline constexpr int ToonFloorTile = 12;    // of the terrain sheet

// The retro sheet: one row per level, four columns.
inline constexpr int RetroBlockX = 0;
inline constexpr int RetroBodyX = 16;
inline constexpr int RetroHeadX = 32;
inline constexpr int RetroFoodX = 48;
inline constexpr int RetroIntroRow = 16; // the row of level 2, used by the intro

// The smallest picture each sheet's layout fits in: 20 snake tiles and 18
// terrain tiles in a row at the toon pitch, 4 x 5 retro tiles.
inline constexpr QSize SnakeSheetSize(ToonPitch * 20 - 1, CellSize);
inline constexpr QSize TerrainSheetSize(ToonPitch * 18 - 1, CellSize);
inline constexpr QSize RetroSheetSize(4 * CellSize, 5 * CellSize);

TilePlace CellBackground(uint8_t style, int32_t level);
TilePlace CellPicture(uint8_t style, CellCode code, int32_t level);
