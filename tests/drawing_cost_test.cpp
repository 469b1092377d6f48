#include "support/Fixture.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QRegion>

#include <gtest/gtest.h>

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

// What a game step costs on screen, through the window's playfield box.
class DrawingCost : public WindowTest {};

// The playfield sent to the screen after a step is the part that changed,
// not the whole 592 x 400 picture.
TEST_F(DrawingCost, TheRepaintAfterAStepCoversOnlyTheCellsThatChanged)
{
    constexpr int Row = 12;
    MakeWindow();
    window->introPanel->hide();
    window->fieldView->show();
    Playfield &field = window->game.field;
    LayStraightSnake(field, 9, 34, Row);
    window->fieldView->Repaint();
    QCoreApplication::processEvents();

    PaintedRegion paints;
    window->fieldView->installEventFilter(&paints);
    field.MoveSnake();
    field.DrawSnake();
    window->fieldView->Repaint();
    window->fieldView->removeEventFilter(&paints);

    EXPECT_TRUE(paints.painted.contains(cellCentre(35, Row))) << "the new head";
    EXPECT_TRUE(paints.painted.contains(cellCentre(26, Row))) << "the cell the tail left";
    for (const QPoint far : {cellCentre(0, 0), cellCentre(36, 24), cellCentre(30, 2), cellCentre(5, 20)})
        EXPECT_FALSE(paints.painted.contains(far)) << far.x() << "," << far.y();
    EXPECT_EQ(window->fieldView->Picture().pixel(cellCentre(35, Row)), SnakeTileColor(1) | 0xFF000000u);
}
