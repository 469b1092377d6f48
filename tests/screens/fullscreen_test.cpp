// Fullscreen and a window larger than its screen: the whole game shown
// scaled, crisp where whole pixels fit, centred on a plain border, and the
// window given back as it was.

#include "app/Zoom.h"
#include "support/Fixture.h"
#include "support/GameDriver.h"
#include "support/PaintedRegion.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QSize Picture(627, 499);

struct ZoomCase {
    const char *name;
    QSize area;
    double devicePixelRatio;
    double factor;
    bool smooth;
    QPoint offset;
};

class ZoomRule : public ::testing::TestWithParam<ZoomCase> {};

// The areas below a menu bar of 25 pixels on common screens.
TEST_P(ZoomRule, GivesTheScaleAndTheCentredPlace)
{
    const ZoomCase &c = GetParam();
    const Zoom zoom = ZoomToShow(Picture, c.area, c.devicePixelRatio);
    EXPECT_NEAR(zoom.factor, c.factor, 1e-3);
    EXPECT_EQ(zoom.smooth, c.smooth);
    EXPECT_EQ(zoom.offset, c.offset);
    const QSize shown = zoom.ToScreen(Picture);
    EXPECT_LE(shown.width(), c.area.width());
    EXPECT_LE(shown.height(), c.area.height());
}

INSTANTIATE_TEST_SUITE_P(
    Zoom, ZoomRule,
    ::testing::Values(
        ZoomCase{"ItsOwnSize", {627, 499}, 1, 1, false, {0, 0}},
        // Twice fills 62% of the screen: crisp.
        ZoomCase{"FullHd", {1920, 1055}, 1, 2, false, {333, 28}},
        ZoomCase{"Uhd", {3840, 2135}, 1, 4, false, {666, 69}},
        // 1280 x 1024: twice fits, to the pixel.
        ZoomCase{"Sxga", {1280, 999}, 1, 2, false, {13, 0}},
        // Once would leave two thirds of a handheld's screen empty.
        ZoomCase{"Handheld", {1280, 775}, 1, 775.0 / 499, true, {153, 0}},
        ZoomCase{"QuadHd", {2560, 1415}, 1, 1415.0 / 499, true, {391, 0}},
        // Smaller than the picture: scaled down to fit.
        ZoomCase{"TooSmall", {600, 400}, 1, 400.0 / 499, true, {48, 0}},
        // A desktop scaled by 2: whole physical pixels count.
        ZoomCase{"FullHdScaledTwice", {960, 527}, 2, 1, false, {166, 14}},
        ZoomCase{"UhdScaledTwice", {1920, 1055}, 2, 2, false, {333, 28}}),
    [](const auto &info) { return std::string(info.param.name); });

// A part of the screen maps to the game pixels it shows and back, covering
// every pixel it touches.
TEST(Zoom, MapsPartsOutward)
{
    const Zoom twice{2, {}, false};
    EXPECT_EQ(twice.ToScreen(QRect(16, 72, 592, 400)), QRect(32, 144, 1184, 800));
    EXPECT_EQ(twice.ToGame(QRect(33, 145, 2, 2)), QRect(16, 72, 2, 2));
    const Zoom smaller{0.75, {}, true};
    EXPECT_EQ(smaller.ToScreen(QRect(1, 1, 2, 2)), QRect(0, 0, 3, 3));
    EXPECT_EQ(smaller.ToGame(QRect(0, 0, 3, 3)), QRect(0, 0, 4, 4));
}

class FullScreen : public WindowGameTest {
protected:
    void PressKey(int key, QEvent::Type type = QEvent::KeyPress)
    {
        QKeyEvent event(type, key, Qt::NoModifier);
        QCoreApplication::sendEvent(window->windowHandle(), &event);
    }
    // F11, and the window system's answer.
    void F11()
    {
        PressKey(Qt::Key_F11);
        QCoreApplication::processEvents();
    }
    void MoveMouse()
    {
        const QPointF where(100, 100);
        QMouseEvent move(QEvent::MouseMove, where, window->mapToGlobal(where), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(window->windowHandle(), &move);
    }
    bool PointerHidden() const
    {
        return window->stage->testAttribute(Qt::WA_SetCursor) &&
               window->stage->cursor().shape() == Qt::BlankCursor;
    }
    QImage OnScreen() const
    {
        return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The playfield's top-left corner, in the window.
    QPoint FieldOrigin() const { return window->fieldView->mapTo(window.get(), QPoint(0, 0)); }
    static QScreen *ScreenNamed(const char *name)
    {
        for (QScreen *screen : QGuiApplication::screens())
            if (screen->name() == QLatin1String(name))
                return screen;
        return nullptr;
    }
};

// On a 1920 x 1080 screen the game is shown twice as large, centred below
// the menu bar on a black border; F11 again gives back the window, where it
// was, at its size, on the same page of the game.
TEST_F(FullScreen, F11FillsTheScreenAndF11AgainGivesTheWindowBack)
{
    MainWindow &f = StartGame(StartRow({{10, 'S'}}));
    const QRect before = f.geometry();
    const QRect screen = f.screen()->geometry();
    ASSERT_EQ(screen.size(), QSize(1920, 1080));

    F11();
    ASSERT_TRUE(f.isFullScreen());
    EXPECT_EQ(f.geometry(), screen);
    const int menu = f.menuBar()->height();
    EXPECT_TRUE(f.menuBar()->isVisible()) << "the menus stay reachable";
    EXPECT_EQ(f.stage->geometry(), QRect(0, menu, 1920, 1080 - menu));
    const Zoom zoom = f.stage->CurrentZoom();
    EXPECT_EQ(zoom.factor, 2);
    EXPECT_FALSE(zoom.smooth);
    const QPoint corner((1920 - 1254) / 2, (1080 - menu - 998) / 2);
    EXPECT_EQ(f.stage->PictureRect(), QRect(corner, QSize(1254, 998)));
    EXPECT_EQ(f.fieldView->geometry(), QRect(corner + QPoint(32, 144), QSize(1184, 800)));
    EXPECT_EQ(f.scorePanel->geometry(), QRect(corner, QSize(1254, 98)));
    EXPECT_EQ(f.timeLabel->geometry().right() + 1, 2 * 340);
    EXPECT_EQ(f.game.Mode, ModePlay);

    F11();
    EXPECT_FALSE(f.isFullScreen());
    EXPECT_EQ(f.geometry(), before);
    EXPECT_EQ(f.centralWidget()->size(), QSize(627, 499));
    EXPECT_EQ(f.stage->PictureRect(), QRect(0, 0, 627, 499));
    EXPECT_EQ(f.fieldView->geometry(), QRect(16, 72, 592, 400));
    EXPECT_EQ(f.scorePanel->geometry(), QRect(0, 0, 627, 49));
    EXPECT_EQ(f.timeLabel->geometry().right() + 1, 340);
    EXPECT_TRUE(f.fieldView->isVisible());
    EXPECT_EQ(f.game.Mode, ModePlay);
    EXPECT_EQ(f.minimumSize(), f.maximumSize()) << "its size fixed again";
}

// Each cell of the playfield is a block of 2 x 2 identical screen pixels,
// what a step changed reaches the screen scaled, and the border is plain.
TEST_F(FullScreen, CellsStayCrispAndStepsRepaintThemScaled)
{
    MainWindow &f = StartGame(StartRow({{10, 'S'}}));
    system.onPump = [] { QCoreApplication::processEvents(); };
    F11();
    QCoreApplication::processEvents();
    for (int i = 0; i < 6; ++i) {
        system.now += 370;
        FireTimer();
        QCoreApplication::processEvents();
    }
    const QImage screen = OnScreen();
    ASSERT_EQ(screen.size(), QSize(1920, 1080));
    EXPECT_TRUE(screen == f.grab().toImage().convertToFormat(QImage::Format_RGB32))
        << "what the steps sent is what a whole paint shows";

    const QImage &field = f.drawing.PlayBitmap.Image();
    const QPoint origin = FieldOrigin();
    const Cell head = Head();
    int differing = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 592; ++x)
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    differing += (screen.pixel(origin + QPoint(2 * x + dx, 2 * y + dy)) | 0xFF000000u) !=
                                 (field.pixel(x, y) | 0xFF000000u);
    EXPECT_EQ(differing, 0);
    EXPECT_NE(field.pixel(16 * head.x + 8, 16 * head.y + 8), field.pixel(16 * 30 + 8, 16 * 20 + 8))
        << "the head is drawn";

    const QPoint clientCorner = f.stage->mapTo(&f, f.stage->PictureRect().topLeft());
    ASSERT_GT(clientCorner.x(), 0);
    for (const QPoint border : {QPoint(0, f.menuBar()->height()), QPoint(clientCorner.x() - 1, 500),
                                QPoint(1919, 1079), QPoint(clientCorner.x() + 1254, 600)})
        EXPECT_EQ(screen.pixel(border) | 0xFF000000u, 0xFF000000u) << border.x() << "," << border.y();
}

// A step in fullscreen sends the screen the cells it changed, scaled, and
// not the whole playfield.
TEST_F(FullScreen, AStepRepaintsOnlyTheCellsItChangedScaled)
{
    MainWindow &f = StartGame(StartRow({{10, 'S'}}));
    system.onPump = [] { QCoreApplication::processEvents(); };
    F11();
    Step();
    QCoreApplication::processEvents();

    PaintedRegion paints;
    f.fieldView->installEventFilter(&paints);
    Step();
    QCoreApplication::processEvents();
    f.fieldView->removeEventFilter(&paints);

    const Cell head = Head();
    const QRect headOnScreen(32 * head.x, 32 * head.y, 32, 32);
    EXPECT_TRUE(paints.painted.contains(headOnScreen)) << "the new head, scaled";
    EXPECT_FALSE(paints.painted.intersects(QRect(0, 0, 32 * 5, 32 * 5))) << "a far corner";
    int area = 0;
    for (const QRect &part : paints.painted)
        area += part.width() * part.height();
    EXPECT_LE(area, 6 * 32 * 32) << "only the snake's ends and the clock's neighbours";
}

// The intro is scaled as the playfield is: the whole client area, page and
// demo snake included.
TEST_F(FullScreen, TheIntroIsScaledToo)
{
    MainWindow &f = MakeWindow();
    F11();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.introView->geometry(), QRect(50, 50, 1152, 928)) << "on its panel";
    const QImage screen = OnScreen();
    const QImage &intro = f.introView->Picture();
    const QPoint origin = f.introView->mapTo(&f, QPoint(0, 0));
    int differing = 0;
    for (int y = 0; y < 464; y += 3)
        for (int x = 0; x < 576; x += 3)
            differing += (screen.pixel(origin + QPoint(2 * x + 1, 2 * y + 1)) | 0xFF000000u) !=
                         (intro.pixel(x, y) | 0xFF000000u);
    EXPECT_EQ(differing, 0);
}

// The pointer hides while a game runs in fullscreen, comes back when the
// mouse moves, hides again at the next key of the game, and shows on the
// intro and in the window.
TEST_F(FullScreen, ThePointerHidesWhileAGameRunsAndReturnsWhenItMoves)
{
    MakeWindow();
    F11();
    EXPECT_FALSE(PointerHidden()) << "on the intro";
    window->onNewGame();
    EXPECT_TRUE(PointerHidden()) << "a game started";
    MoveMouse();
    EXPECT_FALSE(PointerHidden()) << "the mouse moved";
    PressKey(Qt::Key_Left);
    PressKey(Qt::Key_Left, QEvent::KeyRelease);
    EXPECT_TRUE(PointerHidden()) << "the player steers again";
    F11();
    EXPECT_FALSE(PointerHidden()) << "in the window";
    PressKey(Qt::Key_Up);
    EXPECT_FALSE(PointerHidden()) << "a window keeps its pointer";
    F11();
    PressKey(Qt::Key_Up);
    ASSERT_TRUE(PointerHidden());
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(window->game.Mode, 0);
    EXPECT_FALSE(PointerHidden()) << "back on the intro";
}

// Started with --fullscreen, the window was never shown: F11 gives the
// window it would have opened, centred on its screen.
TEST_F(FullScreen, StartedFullscreenF11GivesTheCentredWindow)
{
    window = std::make_unique<MainWindow>();
    MainWindow &f = *window;
    const QRect windowed = f.geometry();
    f.enterFullScreen();
    QCoreApplication::processEvents();
    ASSERT_TRUE(f.isFullScreen());
    EXPECT_EQ(f.geometry(), f.screen()->geometry());
    EXPECT_EQ(f.stage->CurrentZoom().factor, 2);
    F11();
    EXPECT_FALSE(f.isFullScreen());
    EXPECT_EQ(f.geometry(), windowed);
    EXPECT_EQ(f.stage->PictureRect(), QRect(0, 0, 627, 499));
}

// On a 1280 x 800 screen whole pixels would leave two thirds of it empty:
// the game fills its height, smoothly scaled.
TEST_F(FullScreen, OnALaptopScreenTheGameFillsItsHeight)
{
    QScreen *laptop = ScreenNamed("Laptop");
    ASSERT_NE(laptop, nullptr);
    MainWindow &f = MakeWindow();
    f.move(laptop->geometry().topLeft() + QPoint(100, 100));
    QCoreApplication::processEvents();
    ASSERT_EQ(f.screen(), laptop);
    F11();
    EXPECT_EQ(f.geometry(), laptop->geometry());
    const Zoom zoom = f.stage->CurrentZoom();
    EXPECT_TRUE(zoom.smooth);
    EXPECT_EQ(f.stage->PictureRect().height(), f.stage->height());
    EXPECT_NEAR(zoom.factor, f.stage->height() / 499.0, 1e-3);
}

// A window larger than its screen's free area shows the game scaled down
// to fit; on a screen where it fits it keeps its size.
TEST_F(FullScreen, AWindowLargerThanItsScreenShowsTheGameScaledDown)
{
    QScreen *small = ScreenNamed("Small");
    ASSERT_NE(small, nullptr);
    MainWindow &f = MakeWindow();
    f.move(small->geometry().topLeft());
    QCoreApplication::processEvents();
    ASSERT_EQ(f.screen(), small);
    const QRect free = small->availableGeometry();
    EXPECT_LE(f.frameGeometry().height(), free.height());
    EXPECT_LE(f.frameGeometry().width(), free.width());
    const Zoom zoom = f.stage->CurrentZoom();
    EXPECT_LT(zoom.factor, 1);
    EXPECT_TRUE(zoom.smooth);
    EXPECT_EQ(f.stage->PictureRect().size(), f.stage->size());
    EXPECT_EQ(f.fieldView->geometry(), zoom.Place(QRect(16, 72, 592, 400)));
    EXPECT_EQ(f.minimumSize(), f.maximumSize()) << "its size still fixed";

    f.onNewGame();
    QCoreApplication::processEvents();
    const QImage screen = OnScreen();
    EXPECT_TRUE(screen == f.grab().toImage().convertToFormat(QImage::Format_RGB32));

    f.move(QPoint(100, 100));
    QCoreApplication::processEvents();
    EXPECT_EQ(f.centralWidget()->size(), QSize(627, 499)) << "back on a screen it fits";
    EXPECT_EQ(f.fieldView->geometry(), QRect(16, 72, 592, 400));
}

} // namespace
