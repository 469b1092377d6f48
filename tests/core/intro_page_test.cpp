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
            screen.drawing.DrawIntroBackground();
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
