// The intro's pages drawn without a window: what a page draws onto the
// intro's picture.

#include "support/CoreGame.h"

#include "platform/Random.h"

namespace {
const QRgb Marker = qRgb(1, 2, 3); // a colour nothing in the game draws
} // namespace

class IntroPage : public GameTest {};

// The last page of a long instructions file draws only the lines that can
// show on the intro screen, each by the page's rule: the screen is the same
// as for a file that ends with the last line that shows, and drawing a
// file of sixty thousand lines costs no more than drawing those.
TEST_F(IntroPage, ALongLastPageDrawsOnlyTheLinesThatCanShow)
{
    for (const uint8_t style : {StyleToons, Style8Bits}) {
        SCOPED_TRACE(style == StyleToons ? "toons" : "8 bits");
        const int showing = style == StyleToons ? 13 : 11; // the screen ends at y = 464
        auto drawLastPage = [&](int fileLines, int &drawings) {
            game.reset();
            dir.WriteLines("instructions.txt", InstructionLines(fileLines));
            Game &g = MakeGame();
            screen.drawing.SetStyle(style);
            screen.drawing.LoadIntroBackground();
            g.SetMode(4);
            Canvas &canvas = screen.introPicture.canvas();
            canvas.BrushColor = FromQColor(QColor(Marker));
            canvas.FillRect(QRect(0, 0, 576, 464));
            const auto show = canvas.OnChange;
            drawings = 0;
            canvas.OnChange = [&](const QRect &) { ++drawings; };
            RandSeed(11);
            screen.DrawPageText();
            canvas.OnChange = show;
            return screen.introPicture.Image().copy();
        };
        int longDrawings = 0, shortDrawings = 0;
        const QImage longPage = drawLastPage(32 + 60000, longDrawings); // under the 1 MB a file may hold
        const QImage shortPage = drawLastPage(32 + showing, shortDrawings);
        EXPECT_TRUE(longPage == shortPage) << "the lines that show are drawn as before";
        EXPECT_EQ(longDrawings, shortDrawings);
        EXPECT_LE(longDrawings, showing + 2) << "the box, the title and the lines that show";
        // One line more than shows on screen changes nothing either.
        int oneMore = 0;
        EXPECT_TRUE(drawLastPage(32 + showing + 1, oneMore) == shortPage);
    }
    EXPECT_TRUE(errors.empty());
}

// A line far wider than the page (a million characters, under the size a
// text file may have) is drawn only as far as the picture reaches: the page
// looks as with the line cut at the edge, and no drawing reaches past it,
// so the window does not stall at every redraw of that page.
TEST_F(IntroPage, AHugeLineIsDrawnOnlyAsFarAsThePictureReaches)
{
    for (const uint8_t style : {StyleToons, Style8Bits}) {
        SCOPED_TRACE(style == StyleToons ? "toons" : "8 bits");
        auto drawFirstPage = [&](const QString &wideLine) {
            game.reset();
            QStringList lines = InstructionLines(32);
            lines[2] = wideLine;
            dir.WriteLines("instructions.txt", lines);
            Game &g = MakeGame();
            screen.drawing.SetStyle(style);
            screen.drawing.LoadIntroBackground();
            g.SetMode(1);
            RandSeed(11);
            screen.DrawPageText();
            return screen.introPicture.Image().copy();
        };
        const QImage huge = drawFirstPage(QString(1000000, QLatin1Char('W')));
        const QImage cut = drawFirstPage(QString(100, QLatin1Char('W')));
        EXPECT_TRUE(huge == cut) << "the part that shows is drawn as before";
    }
    EXPECT_TRUE(errors.empty());
}

// What is handed to the font: the characters that reach into the picture,
// one of them cut by its edge, and never more.
TEST(IntroPageLine, OnlyTheCharactersThatReachIntoThePictureAreKept)
{
    struct Case {
        const char *what;
        int length;
        int left;
        int kept;
    };
    const Case cases[] = {
        {"a short line", 26, 158, 26},
        {"a line that just fits", 41, 78, 41},
        {"a line past the edge", 60, 78, 50},
        {"a million characters", 1000000, 78, 50},
        {"a line starting past the edge", 10, 600, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VisiblePart(QString(c.length, QLatin1Char('x')), c.left, 10).size(), c.kept) << c.what;
}
