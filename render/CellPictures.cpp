/*
 * Chooses the sheet and top-left pixel for a cell code by testing ranges of codes in order, with
 * no drawing and no state. The toon style picks the tile by code alone, while the retro style
 * picks the column by kind of cell and the row by level.
 */
#include "render/CellPictures.h"

#include "render/Style.h"

namespace {
TilePlace toonSnake(int tile) { return {TileSheet::Snake, ToonPitch * tile, 0}; }
TilePlace toonTerrain(int tile) { return {TileSheet::Terrain, ToonPitch * tile, 0}; }
// Levels count from 1, so level 3 starts at y = 32.
TilePlace retro(int x, int32_t level) { return {TileSheet::Retro, x, 16 * (level - 1)}; }
constexpr TilePlace black{TileSheet::Black, 0, 0};

bool isSnake(CellCode code) { return code <= 13; }
bool isFood(CellCode code) { return code >= 14 && code <= 18; }
bool isHead(CellCode code) { return code <= 3; }
bool isEdgeOrFloor(CellCode code) { return code >= FirstWallCode && code <= CellEmpty; }
bool isBlock(CellCode code) { return code >= FirstBlockCode && code <= CommonBlockCode; }
} // namespace

TilePlace CellBackground(uint8_t style, int32_t level)
{
    return style == StyleToons ? toonSnake(ToonBackgroundTile) : retro(RetroBodyX, level);
}

TilePlace CellPicture(uint8_t style, CellCode code, int32_t level)
{
    if (style == StyleToons) {
        // Snake and food codes are themselves tile numbers: code 14 starts at x = 17 * 14 = 238.
        if (isSnake(code) || isFood(code))
            return toonSnake(code);
        if (isEdgeOrFloor(code) || isBlock(code))
            return toonTerrain(code - FirstWallCode);
        // Codes no level writes: plain background, or a wall block for
        // those that block like walls.
        return code > CommonBlockCode ? toonTerrain(CommonBlockCode - FirstWallCode) : toonSnake(ToonBackgroundTile);
    }
    // For example, code 3 at level 2 is a head and gives (32, 16).
    if (isSnake(code))
        return retro(isHead(code) ? RetroHeadX : RetroBodyX, level);
    if (isFood(code))
        return retro(RetroFoodX, level);
    if (isBlock(code) || code > CommonBlockCode)
        return retro(RetroBlockX, level);
    return black;
}
