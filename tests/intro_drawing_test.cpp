// What drawing the intro costs, through the window: the page drawn once
// before the first paint, the 8 bits page taking its new colours without
// being drawn again, and pictures copied to the screen without waking Qt's
// thread pool. Each cheaper way must show exactly what the plain way shows.
#include "support/Fixture.h"
#include "support/PaintedRegion.h"

#include "model/SnakeCoding.h"
#include "platform/Random.h"
#include "render/Drawing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPaintEvent>
#include <QRegion>
#include <QScreen>

#include <gtest/gtest.h>

namespace {
const QRect ToonsPageBox(32, 224, 528, 216);
const QRect RetroPageBox(32, 256, 528, 216);


// The 8 bits page as it was always drawn: the box in black, then the title
// and each line that shows, each text on its own box in a colour drawn at
// random, the title's first.
void drawRetroPageTheSlowWay(Canvas &canvas, const Drawing &drawing, uint8_t mode)
{
    canvas.SetFont(QStringLiteral("Lucida Console"), 16, true);
    canvas.BrushColor = clBlack;
    canvas.FontColor = RandomColor();
    canvas.FillRect(RetroPageBox);
    if (!drawing.PageTitle.isEmpty())
        canvas.TextOut(288 - canvas.TextWidth(drawing.PageTitle) / 2, 256, drawing.PageTitle);
    const int blank = canvas.TextWidth(QStringLiteral(" "));
    const int left = 288 - blank * (mode == 0 ? 26 : 40) / 2;
    int y = 288;
    for (const QString &line : drawing.PageLines) {
        if (y >= 464)
            break;
        canvas.FontColor = RandomColor();
        canvas.TextOut(left, y, VisiblePart(line, left, blank));
        y += 16;
    }
}

// Threads of Qt's pool in this process (each test runs in a process of its
// own under CTest): a pooled thread is named so by Qt.
int pooledThreads()
{
    int count = 0;
    for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("Thread (pooled"))
            ++count;
    }
    return count;
}
} // namespace

class IntroDrawing : public WindowTest {
protected:
    QImage IntroPicture() const { return window->introView->Picture().copy(); }
    // The whole intro as one full paint draws it, on a picture of its own.
    QImage FullPaint(uint8_t mode)
    {
        Bitmap picture;
        picture.SetSize(576, 464);
        window->drawing.PaintIntro(picture.canvas(), mode);
        return picture.Image().copy();
    }
};

// Start-up draws nothing into the hidden intro box's page (the scores and
// the page filled in are drawn by the first paint, once), and that first
// paint shows the complete intro: background and page, as a full paint of
// the intro draws them.
TEST_F(IntroDrawing, StartUpDrawsThePageOnlyInTheFirstPaintAndThatPaintIsComplete)
{
    window = std::make_unique<MainWindow>();
    const QRegion drawnWhileHidden = window->introView->canvas().TakeChangedArea();
    EXPECT_FALSE(drawnWhileHidden.intersects(ToonsPageBox)) << "the page is drawn before it can show";

    PaintedRegion painted;
    window->introView->installEventFilter(&painted);
    window->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(painted.painted.contains(window->introView->rect())) << "the first paint covers the whole intro";
    const QImage shown = IntroPicture();
    EXPECT_TRUE(shown == FullPaint(0)) << "the first frame is the complete intro";
    EXPECT_EQ(shown.pixel(40, 230) | 0xFF000000u, qRgb(0xE4, 0xC0, 0x68)) << "the page's box";
    EXPECT_TRUE(errors.empty());
}

// Many steps of the 8 bits intro, over every page of the instructions
// shipped with the game (accented capitals reach above their line), pages
// shown a second time and style switches, leave the page exactly as
// drawing it the plain way with the same colours leaves it.
TEST_F(IntroDrawing, The8BitsPageTakesItsColoursAsDrawingItAgainWould)
{
    QFile shipped(QStringLiteral(NAGIX_DATA_DIR "/instructions.txt"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    dir.Write(QStringLiteral("instructions.txt"), shipped.readAll());
    MakeWindow();
    QCoreApplication::processEvents();
    window->on8BitsStyle();
    auto steps = [&](int count) {
        for (int i = 0; i < count; ++i) {
            window->onTimer();
            if (i % 7 == 0)
                QCoreApplication::processEvents();
        }
    };
    auto checkPage = [&](uint32_t seed) {
        SCOPED_TRACE(testing::Message() << "page " << int(window->game.Mode) << ", seed " << seed);
        RandSeed(seed);
        window->DrawPageText();
        Bitmap expected;
        expected.SetSize(576, 464);
        expected.canvas().Draw(0, 0, window->introView->Picture());
        RandSeed(seed);
        drawRetroPageTheSlowWay(expected.canvas(), window->drawing, window->game.Mode);
        EXPECT_TRUE(IntroPicture() == expected.Image());
    };
    steps(37);
    checkPage(1);
    // Once round the pages and on to the first two again, taken back as
    // they were kept.
    for (uint8_t turn = 1; turn <= 6; ++turn) {
        const uint8_t page = turn % 5;
        steps(100);
        ASSERT_EQ(window->game.Mode, page);
        checkPage(turn + 1);
        checkPage(turn + 11);
        if (turn == 2) {
            window->onToonsStyle();
            steps(3);
            window->on8BitsStyle();
            steps(3);
            checkPage(turn + 21);
        }
    }
    EXPECT_TRUE(errors.empty());
}

// An 8 bits step gives the page's text its new colours and nothing else:
// the empty row under the title and the box's margins are not sent to the
// screen again.
TEST_F(IntroDrawing, An8BitsStepRepaintsTheTextNotThePageBox)
{
    MakeWindow();
    window->on8BitsStyle();
    QCoreApplication::processEvents();
    window->onTimer();
    QCoreApplication::processEvents();

    PaintedRegion painted;
    window->introView->installEventFilter(&painted);
    for (int i = 0; i < 10; ++i) {
        window->onTimer();
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(painted.painted.intersects(RetroPageBox)) << "the text takes new colours";
    const QRect rowUnderTitle(32, 272, 528, 16);
    const QRect leftMargin(32, 256, 8, 208);
    EXPECT_FALSE(painted.painted.intersects(rowUnderTitle));
    EXPECT_FALSE(painted.painted.intersects(leftMargin));
}

// Showing the intro, its steps in both styles and a style switch copy
// pictures in pieces too small for Qt's painter to hand to its thread
// pool: no pooled thread is started to wake ten times a second.
TEST_F(IntroDrawing, TheIntroStartsNoPooledThread)
{
    const int before = pooledThreads();
    MakeWindow();
    QCoreApplication::processEvents();
    // Up the right side and along the top: a column of the demo snake.
    for (int i = 0; i < 40; ++i) {
        window->onTimer();
        QCoreApplication::processEvents();
    }
    window->on8BitsStyle();
    for (int i = 0; i < 40; ++i) {
        window->onTimer();
        QCoreApplication::processEvents();
    }
    window->onToonsStyle();
    QCoreApplication::processEvents();
    EXPECT_EQ(pooledThreads(), before);
}

// The rows of the intro down to the demo snake's lowest.
QRect snakeRows(const Drawing &drawing)
{
    return QRect(0, 0, 576, 16 * (drawing.DemoRow() + 1));
}

// A demo step draws only the cells whose picture changed (the head, the
// segment behind it, the new tail and the cell left), yet the intro shows
// what drawing the whole snake at every step shows: round its corners, and
// after a style switch has painted the whole intro again.
TEST_F(IntroDrawing, ADemoStepDrawsOnlyWhatMovedAndShowsTheWholeSnake)
{
    MakeWindow();
    QCoreApplication::processEvents();
    Drawing &drawing = window->drawing;
    Bitmap whole;
    whole.SetSize(576, 464);
    auto startOver = [&] { whole.canvas().Draw(0, 0, window->introView->Picture()); };
    // Each step as drawn before: the cell left cleared, every segment drawn.
    // The steps are the test's own: the window's timer adds none.
    auto step = [&](int count) {
        for (int i = 0; i < count; ++i) {
            Segment tail;
            drawing.DemoSnake.Tail(tail);
            window->timer.SetEnabled(false);
            window->onTimer();
            QCoreApplication::processEvents();
            drawing.DrawDemoCell(whole.canvas(), tail.X, tail.Y, CellEmpty);
            for (int32_t k = 0; k < drawing.DemoSnake.Count(); ++k) {
                Segment segment;
                drawing.DemoSnake.Get(k, segment);
                drawing.DrawDemoCell(whole.canvas(), segment.X, segment.Y, SegmentCode(drawing.DemoSnake, k));
            }
            const QRect rows = snakeRows(drawing);
            ASSERT_TRUE(IntroPicture().copy(rows) == whole.Image().copy(rows)) << "step " << i;
        }
    };
    startOver();
    step(2);

    PaintedRegion painted;
    window->introView->installEventFilter(&painted);
    window->timer.SetEnabled(false);
    window->onTimer();
    QCoreApplication::processEvents();
    window->introView->removeEventFilter(&painted);
    EXPECT_EQ(painted.Pixels(), 4 * 16 * 16) << "a step along a side paints four cells";
    startOver();

    step(80); // a whole lap, four corners
    window->on8BitsStyle();
    QCoreApplication::processEvents();
    startOver();
    step(80);
    EXPECT_TRUE(errors.empty());
}

// What the 8 bits steps sent to the screen, copied straight into the
// window's picture, is what a paint of the whole window shows.
TEST_F(IntroDrawing, TheScreenAfterIntroStepsIsWhatAWholePaintShows)
{
    MakeWindow();
    window->show();
    QCoreApplication::processEvents();
    window->on8BitsStyle();
    for (int i = 0; i < 30; ++i) {
        window->onTimer();
        QCoreApplication::processEvents();
    }
    const QImage onScreen = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage whole = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(onScreen.size(), whole.size());
    EXPECT_TRUE(onScreen == whole);

}
