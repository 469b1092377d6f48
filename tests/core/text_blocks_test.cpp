// The intro's text blocks are measured in blanks and centred on the screen;
// their lines must be exactly as wide as that, or every page sits off
// centre and its longest lines run past the block.

#include "support/CoreGame.h"

#include <algorithm>
#include <string>

namespace {

struct BlockCase {
    const char *name;
    uint8_t style;
    uint8_t mode;
    int columns; // the block's width in blanks
};

void PrintTo(const BlockCase &c, std::ostream *out)
{
    *out << c.name;
}

constexpr int TextCentre = 288;
const QString FullInstructionLine(40, QLatin1Char('M'));

class TextBlocks : public GameTest, public ::testing::WithParamInterface<BlockCase> {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        QStringList instructions = RepeatedLines(33, QStringLiteral("ligne"));
        instructions[0] = FullInstructionLine;
        dir.WriteLines(QStringLiteral("instructions.txt"), instructions);
    }

    // The leftmost and rightmost columns of the paint box in which the text
    // row starting at `top` differs from the box colour.
    std::pair<int, int> InkColumns(int top, Color box) const
    {
        const QImage &picture = screen.introPicture.Image();
        const QRgb background = ToQColor(box).rgb();
        int left = picture.width(), right = -1;
        for (int y = top; y < top + 16; ++y) {
            for (int x = 32; x < 560; ++x) {
                if ((picture.pixel(x, y) | 0xFF000000u) != background) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return {left, right};
    }
};

// The first line of the page is as wide as its block: it measures as many
// blanks as it has characters, and its last character's ink ends inside the
// block's last column.
TEST_P(TextBlocks, AFullWidthLineEndsInsideItsCentredBlock)
{
    const BlockCase &c = GetParam();
    Game &g = MakeGame();
    Drawing &drawing = screen.drawing;
    if (c.style == Style8Bits) {
        drawing.SetStyle(Style8Bits);
        drawing.LoadIntroBackground();
    }
    g.SetMode(c.mode);
    screen.DrawPageText();

    const QString line = drawing.PageLines.front();
    ASSERT_EQ(line.size(), c.columns);
    const Canvas &canvas = screen.introPicture.canvas();
    const int blank = canvas.TextWidth(QStringLiteral(" "));
    const int blockWidth = blank * c.columns;
    EXPECT_EQ(canvas.TextWidth(line), blockWidth) << "a line of N characters measures N blanks";

    const int blockLeft = TextCentre - blockWidth / 2;
    const int blockRight = blockLeft + blockWidth - 1;
    const int top = c.style == StyleToons ? 256 : 288;
    const auto [inkLeft, inkRight] = InkColumns(top, c.style == StyleToons ? ToonsTextBoxColor : clBlack);
    ASSERT_GE(inkRight, 0) << "the line was drawn";
    EXPECT_GE(inkLeft, blockLeft);
    EXPECT_LE(inkRight, blockRight) << "the line runs past its block";
    EXPECT_GT(inkRight, blockRight - blank) << "the line ends short of its block";
}

INSTANTIATE_TEST_SUITE_P(Intro, TextBlocks,
                         ::testing::Values(BlockCase{"HallOfFameToons", StyleToons, 0, 26},
                                           BlockCase{"HallOfFame8Bits", Style8Bits, 0, 26},
                                           BlockCase{"InstructionsToons", StyleToons, 1, 40},
                                           BlockCase{"Instructions8Bits", Style8Bits, 1, 40}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
