/*
 * Draws single field cells into the play bitmap and compares the resulting pixels with the sheet
 * tile expected for the cell's code, style and level. A shared helper sets those three and reads
 * the pixel back. Separate tests check that coordinates off the field leave the bitmap untouched
 * and that random colours are spread evenly.
 */
#include "render/CellPictures.h"
#include "support/CoreGame.h"

#include <gtest/gtest.h>

class CellDrawing : public GameTest {
protected:
    // Writes level and code straight into the field before drawing, so the result depends on these
    // arguments and not on a game step.
    QRgb drawn(uint8_t style, CellCode code, int32_t level)
    {
        screen.drawing.SetStyle(style);
        game->field.Level = level;
        game->field.Grid[5][6] = code;
        screen.DrawCell(5, 6);
        return PlayPixel(5, 6);
    }
};

struct ToonsCase {
    CellCode code;
    QRgb color;
};

TEST_F(CellDrawing, ToonsCopiesEachCodesOwnTile)
{
    MakeGame();
    // Codes up to 18 expect the snake tile of the same number; numeric codes from 100 up expect
    // the terrain tile at code minus 100, so 111 gives tile 11.
    const ToonsCase cases[] = {
        {0, SnakeTileColor(0)},      {3, SnakeTileColor(3)},       {4, SnakeTileColor(4)},
        {13, SnakeTileColor(13)},    {14, SnakeTileColor(14)},     {18, SnakeTileColor(18)},
        {100, TerrainTileColor(0)},  {111, TerrainTileColor(11)},  {CellEmpty, TerrainTileColor(12)},
        {113, TerrainTileColor(13)}, {117, TerrainTileColor(17)},
    };
    for (const ToonsCase &c : cases)
        EXPECT_EQ(drawn(StyleToons, c.code, 5), c.color) << int(c.code);
}

struct RetroCase {
    CellCode code;
    int tileX; // -1: solid black
};

// The 8-bit style draws each level in its own row of the retro sheet; floor
// and wall outlines are black.
TEST_F(CellDrawing, RetroUsesTheLevelsRowAndBlackFloor)
{
    MakeGame();
    const RetroCase cases[] = {
        {0, 32}, {3, 32}, {4, 16}, {13, 16}, {16, 48}, {113, 0}, {117, 0}, {CellEmpty, -1}, {105, -1}, {100, -1},
    };
    for (int32_t level : {1, 3, 5}) {
        for (const RetroCase &c : cases) {
            // Rows are 16 pixels high and levels count from 1, so level 3 reads from y = 32.
            const QRgb expected = c.tileX < 0 ? qRgb(0, 0, 0) : RetroTileColor(c.tileX, 16 * (level - 1));
            EXPECT_EQ(drawn(Style8Bits, c.code, level), expected) << "level " << level << " code " << int(c.code);
        }
    }
}

TEST_F(CellDrawing, NothingIsDrawnOutsideTheField)
{
    MakeGame();
    screen.drawing.SetStyle(StyleToons);
    game->field.Level = 1;
    screen.drawing.PlayBitmap.canvas().BrushColor = clFuchsia;
    screen.drawing.PlayBitmap.canvas().FillRect(QRect(0, 0, 592, 400));
    const QImage before = screen.drawing.PlayBitmap.Image();
    // At 16 pixels per cell, 592 by 400 makes 37 columns and 25 rows, so 37 and 25 are the first
    // indexes past the end.
    for (const auto &[x, y] : {std::pair{-1, 0}, {37, 0}, {0, 25}, {0, -1}, {100, 100}})
        screen.DrawCell(x, y);
    EXPECT_EQ(screen.drawing.PlayBitmap.Image(), before);
}

// Before the first level (Level 0) the retro row lies above the sheet: the
// cell comes out black and nothing fails.
TEST_F(CellDrawing, LevelZeroAndSmallSheetsDoNotFail)
{
    MakeGame();
    EXPECT_EQ(drawn(Style8Bits, 0, 0), qRgb(0, 0, 0));
    QImage tiny(20, 16, QImage::Format_RGB32);
    tiny.fill(qRgb(9, 9, 9));
    tiny.save(dir.File(QStringLiteral("tiny.bmp")), "BMP");
    screen.drawing.SnakeSheet.LoadFromFile(dir.File(QStringLiteral("tiny.bmp")));
    EXPECT_EQ(drawn(StyleToons, 18, 5), qRgb(0, 0, 0));
    // Tile 1 starts at x = 17: its first three columns are inside the sheet.
    drawn(StyleToons, 1, 5);
    // Cell (5, 6) starts at pixel (80, 96). Its fourth column would need sheet x = 20, just past
    // the 20-pixel width, so it is black.
    EXPECT_EQ(screen.drawing.PlayBitmap.Image().pixel(5 * 16, 6 * 16), qRgb(9, 9, 9));
    EXPECT_EQ(screen.drawing.PlayBitmap.Image().pixel(5 * 16 + 3, 6 * 16), qRgb(0, 0, 0));
}

TEST_F(CellDrawing, RandomColorDrawsTheFiveBrightColoursEvenly)
{
    MakeGame();
    std::map<Color, int> seen;
    for (int i = 0; i < 5000; ++i)
        ++seen[RandomColor()];
    // Must come before the loop, where seen[c] would add a missing colour with count 0.
    ASSERT_EQ(seen.size(), 5u);
    // The expected count is 1000 each with a standard deviation near 28, so an even generator very
    // rarely strays by 150.
    for (Color c : {clRed, clAqua, clLime, clYellow, clWhite}) {
        EXPECT_GT(seen[c], 850) << std::hex << c;
        EXPECT_LT(seen[c], 1150) << std::hex << c;
    }
}
