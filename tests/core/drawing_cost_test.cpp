#include "support/CoreGame.h"

#include <gtest/gtest.h>

// A game step changes only the snake's head, its neck, its tail and the cell
// the tail left, and only those are drawn. The fastest level runs a step
// every 15 ms, so what a step costs must not grow with the snake.
class DrawingCost : public GameTest {
protected:
    static constexpr int Row = 12;

    // Bare floor, and a straight snake heading right with its head on
    // column 34, drawn.
    void laySnake(int length) { LayStraightSnake(game->field, length, 34, Row); }

    // The drawing operations into the playfield's back buffer during `work`.
    template <typename Work>
    int drawingsDuring(Work work)
    {
        int drawings = 0;
        Canvas &canvas = screen.drawing.PlayBitmap.canvas();
        canvas.OnChange = [&](const QRect &) { ++drawings; };
        work();
        canvas.OnChange = nullptr;
        return drawings;
    }

    void step()
    {
        game->field.MoveSnake();
        game->field.DrawSnake();
    }
};

TEST_F(DrawingCost, AStepDrawsTheSameFewCellsWhateverTheSnakesLength)
{
    MakeGame();
    for (const int length : {5, 12, 30}) {
        SCOPED_TRACE(length);
        laySnake(length);
        // The new head, the old head (now the neck), the new tail and the
        // cell the tail left.
        EXPECT_EQ(drawingsDuring([&] { step(); }), 4);
        EXPECT_EQ(PlayPixel(35, Row), SnakeTileColor(1) | 0xFF000000u) << "the new head";
        EXPECT_EQ(PlayPixel(35 - length, Row), TerrainTileColor(12) | 0xFF000000u) << "the cell left";
    }
}

// A cell is skipped only while it still shows its picture: drawing over the
// back buffer, or another sheet loaded, gets a cell drawn again when it is
// reported, although its code has not changed.
TEST_F(DrawingCost, CellsAreDrawnAgainOnceTheirPictureMayHaveChanged)
{
    MakeGame();
    laySnake(9);
    const auto reportEveryCell = [&] {
        for (int x = 0; x < FieldWidth; ++x) {
            for (int y = 0; y < FieldHeight; ++y)
                game->field.OnCellChanged(x, y);
        }
    };
    Canvas &back = screen.drawing.PlayBitmap.canvas();
    back.BrushColor = clFuchsia;
    back.FillRect(QRect(0, 0, 592, 400));
    reportEveryCell();
    EXPECT_EQ(PlayPixel(34, Row), SnakeTileColor(1) | 0xFF000000u) << "the head drawn over the fill";
    EXPECT_EQ(PlayPixel(30, Row), SnakeTileColor(8) | 0xFF000000u) << "the body too";

    screen.drawing.SnakeSheet.LoadFromFile(dir.File(QStringLiteral("toon_s2.bmp")));
    reportEveryCell();
    EXPECT_EQ(PlayPixel(34, Row), Snake2TileColor(1) | 0xFF000000u) << "drawn from the sheet loaded";
    EXPECT_EQ(PlayPixel(26, Row), Snake2TileColor(4) | 0xFF000000u) << "the tail too";
}
