#include "support/Fixture.h"
#include "support/GameDriver.h"
#include "support/PaintedRegion.h"

#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <QRegion>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Numbers the window's paint passes (each begins with an update request to
// the window) and notes the pass in which each watched widget was painted.
class PaintPasses final : public QObject {
public:
    explicit PaintPasses(QWidget *window) : window_(window) { window->installEventFilter(this); }
    void Watch(QWidget *widget) { widget->installEventFilter(this); }
    std::map<QObject *, std::vector<int>> passesOf;
    int Passes() const { return pass_; }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window_ && event->type() == QEvent::UpdateRequest)
            ++pass_;
        else if (event->type() == QEvent::Paint)
            passesOf[watched].push_back(pass_);
        return false;
    }

private:
    QWidget *window_;
    int pass_ = 0;
};

QPoint cellCentre(int x, int y)
{
    return QPoint(16 * x + 8, 16 * y + 8);
}
} // namespace

// What a game step costs on screen, through the window's playfield box.
class DrawingCost : public WindowTest {};

// The playfield sent to the screen after a step is the part that changed,
// not the whole 592 x 400 picture, nor the rectangle from the head to the
// tail of a bent snake.
struct StepCase {
    const char *name;
    std::vector<Segment> snake; // head first
    QPoint newHead, tailLeft;
    int headTile; // the head's picture in the snake sheet, by its heading
    std::vector<QPoint> untouched;
};

class StepRepaint : public WindowTest, public ::testing::WithParamInterface<StepCase> {};

std::vector<Segment> straightSnake()
{
    std::vector<Segment> snake;
    for (int i = 0; i < 9; ++i)
        snake.push_back(Segment{34 - i, 12, dirRight});
    return snake;
}

// Up column 20 from row 12 to row 3, coming from the left along row 12.
std::vector<Segment> bentSnake()
{
    std::vector<Segment> snake;
    for (int i = 0; i < 10; ++i)
        snake.push_back(Segment{20, 3 + i, dirUp});
    for (int i = 1; i <= 10; ++i)
        snake.push_back(Segment{20 - i, 12, dirRight});
    return snake;
}

TEST_P(StepRepaint, CoversOnlyTheCellsThatChanged)
{
    const StepCase &c = GetParam();
    MakeWindow();
    window->ShowPlayfield();
    Playfield &field = window->game.field;
    LayStraightSnake(field, static_cast<int>(c.snake.size()), 30, 0);
    for (std::size_t i = 0; i < c.snake.size(); ++i)
        field.snake.Put(static_cast<int>(i), c.snake[i]);
    field.DrawSnake();
    window->fieldView->Repaint();
    QCoreApplication::processEvents();

    PaintedRegion paints;
    window->fieldView->installEventFilter(&paints);
    field.MoveSnake();
    field.DrawSnake();
    window->fieldView->Repaint();
    window->fieldView->removeEventFilter(&paints);

    EXPECT_TRUE(paints.painted.contains(cellCentre(c.newHead.x(), c.newHead.y()))) << "the new head";
    EXPECT_TRUE(paints.painted.contains(cellCentre(c.tailLeft.x(), c.tailLeft.y()))) << "the cell the tail left";
    for (const QPoint far : c.untouched)
        EXPECT_FALSE(paints.painted.contains(cellCentre(far.x(), far.y()))) << far.x() << "," << far.y();
    EXPECT_EQ(window->fieldView->Picture().pixel(cellCentre(c.newHead.x(), c.newHead.y())),
              SnakeTileColor(c.headTile) | 0xFF000000u);
}

INSTANTIATE_TEST_SUITE_P(
    DrawingCost, StepRepaint,
    ::testing::Values(StepCase{"Straight", straightSnake(), {35, 12}, {26, 12}, 1, {{0, 0}, {36, 24}, {30, 2}, {5, 20}}},
                      StepCase{"Bent", bentSnake(), {20, 2}, {10, 12}, 3, {{0, 0}, {13, 6}, {16, 9}, {11, 3}}}),
    [](const auto &info) { return std::string(info.param.name); });

class StepPaint : public WindowGameTest {};

// At 15 ms a step, a paint of the window costs more than the step itself:
// the clock's new value and the playfield's changed cells reach the screen
// together, in one paint of the window a step.
TEST_F(StepPaint, TheClockAndThePlayfieldGoToTheScreenInOnePaint)
{
    MainWindow &f = StartGame(StartRow({{10, 'S'}}));
    system.onPump = [] { QCoreApplication::processEvents(); };
    Step();
    QCoreApplication::processEvents();

    PaintPasses passes(&f);
    passes.Watch(f.timeLabel);
    passes.Watch(f.fieldView);
    const QString before = f.timeLabel->Caption();
    Step();
    QCoreApplication::processEvents();

    ASSERT_NE(f.timeLabel->Caption(), before) << "the clock moved";
    const std::vector<int> clock = passes.passesOf[f.timeLabel];
    const std::vector<int> field = passes.passesOf[f.fieldView];
    ASSERT_EQ(clock.size(), 1u) << "the clock is painted once";
    ASSERT_EQ(field.size(), 1u) << "the playfield is painted once";
    EXPECT_EQ(clock.front(), field.front()) << "in the same paint of the window";
    // Each request is a wake-up of the event loop: a step asks for none but
    // the paint that shows it.
    EXPECT_EQ(passes.Passes(), 1);
}

// The few pixels of a step go to the X server along the connection: through
// shared memory Qt would wait for the server at every step.
TEST(ScreenTransfer, TheApplicationSendsPicturesAlongTheConnection)
{
    EXPECT_EQ(qgetenv("QT_XCB_NO_MITSHM"), QByteArray("1"));
}

// Steps send only what changed: the cells, the clock, and nothing of a
// neighbouring caption. What is on screen then must still be what a paint
// of the whole window shows.
TEST_F(StepPaint, TheScreenAfterStepsIsWhatAWholePaintShows)
{
    MainWindow &f = StartGame(StartRow({{10, 'S'}}));
    system.onPump = [] { QCoreApplication::processEvents(); };
    for (int i = 0; i < 12; ++i) {
        system.now += 370; // the clock gains a digit on the way
        FireTimer();
        QCoreApplication::processEvents();
    }
    ASSERT_GE(f.timeLabel->Caption().size(), 3) << f.timeLabel->Caption().toStdString();

    const QImage onScreen = f.screen()->grabWindow(f.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage whole = f.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(onScreen.size(), whole.size());
    EXPECT_TRUE(onScreen == whole);
}
