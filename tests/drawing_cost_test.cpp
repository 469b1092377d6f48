#include "support/Fixture.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QRegion>

#include <gtest/gtest.h>

// A game step redraws the whole snake (twice: the move ends with a redraw,
// then the step redraws it again), but on screen only its head, its neck and
// its tail change. The fastest level runs a step every 15 ms, so what a step
// costs must not grow with the snake.
class DrawingCost : public FormTest {
protected:
    static constexpr int Row = 12;

    // Bare floor, and a straight snake heading right with its head on
    // column 34, drawn.
    void laySnake(int length)
    {
        form->Level = 1;
        for (auto &column : form->Grid)
            column.fill(CellEmpty);
        for (int x = 0; x < FieldWidth; ++x) {
            for (int y = 0; y < FieldHeight; ++y)
                form->DrawCell(x, y);
        }
        form->GrowPending = 0;
        form->Serpent->Clear();
        form->Serpent->SetCount(length);
        for (int i = 0; i < length; ++i)
            form->Serpent->Put(i, TSegment{34 - i, Row, dirRight});
        form->DrawSerpent();
    }

    // The drawing operations into the playfield's back buffer during `work`.
    template <typename Work>
    int drawingsDuring(Work work)
    {
        int drawings = 0;
        form->PlayBitmap->Canvas().OnChange = [&](auto &&...) { ++drawings; };
        work();
        form->PlayBitmap->Canvas().OnChange = nullptr;
        return drawings;
    }

    void step()
    {
        form->MoveSerpent();
        form->DrawSerpent();
    }
};

TEST_F(DrawingCost, AStepDrawsTheSameFewCellsWhateverTheSnakesLength)
{
    MakeForm();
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
// back buffer, or another sheet loaded, gets every cell drawn again.
TEST_F(DrawingCost, CellsAreDrawnAgainOnceTheirPictureMayHaveChanged)
{
    MakeForm();
    laySnake(9);
    form->PlayBitmap->Canvas().BrushColor = clFuchsia;
    form->PlayBitmap->Canvas().FillRect(QRect(0, 0, 592, 400));
    form->DrawSerpent();
    EXPECT_EQ(PlayPixel(34, Row), SnakeTileColor(1) | 0xFF000000u) << "the head drawn over the fill";
    EXPECT_EQ(PlayPixel(30, Row), SnakeTileColor(8) | 0xFF000000u) << "the body too";

    form->SnakeSheet->LoadFromFile(dir.File(QStringLiteral("toon_s2.bmp")));
    form->DrawSerpent();
    EXPECT_EQ(PlayPixel(34, Row), Snake2TileColor(1) | 0xFF000000u) << "drawn from the sheet loaded";
    EXPECT_EQ(PlayPixel(26, Row), Snake2TileColor(4) | 0xFF000000u) << "the tail too";
}

namespace {
// The parts of a widget painted, as its paint events asked.
class PaintedRegion final : public QObject {
public:
    QRegion painted;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

QPoint cellCentre(int x, int y)
{
    return QPoint(16 * x + 8, 16 * y + 8);
}
} // namespace

// The playfield sent to the screen after a step is the part that changed,
// not the whole 592 x 400 picture.
TEST_F(DrawingCost, TheRepaintAfterAStepCoversOnlyTheCellsThatChanged)
{
    MakeForm();
    form->PanelIntro->hide();
    form->PaintBoxJeu->show();
    laySnake(9);
    form->PaintBoxJeu->Repaint();
    QCoreApplication::processEvents();

    PaintedRegion paints;
    form->PaintBoxJeu->installEventFilter(&paints);
    step();
    form->PaintBoxJeu->Repaint();
    form->PaintBoxJeu->removeEventFilter(&paints);

    EXPECT_TRUE(paints.painted.contains(cellCentre(35, Row))) << "the new head";
    EXPECT_TRUE(paints.painted.contains(cellCentre(26, Row))) << "the cell the tail left";
    for (const QPoint far : {cellCentre(0, 0), cellCentre(36, 24), cellCentre(30, 2), cellCentre(5, 20)})
        EXPECT_FALSE(paints.painted.contains(far)) << far.x() << "," << far.y();
    EXPECT_EQ(form->PaintBoxJeu->Picture().pixel(cellCentre(35, Row)), SnakeTileColor(1) | 0xFF000000u);
}
