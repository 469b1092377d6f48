/*
 * Checks the intro screen and the style switch by pixel colour: test text files are written, the
 * window draws from them, and cells or single pixels of its pictures are compared with the colours
 * expected of the tiles. The intro picture is a grid of 36 x 29 cells of 16 pixels, with the
 * page's text box over its lower part, so background checks stay above or beside that box. The
 * window, the test directory and the list of reported errors come from the base fixture. The demo
 * snake and style tests build on the same pixel helpers, and the snake must be set up again after
 * a style change because its row depends on the style.
 */
#include "support/Fixture.h"

#include "platform/Errors.h"
#include "platform/Random.h"

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {
// These colours are fully opaque, as the pixel helpers below force the alpha byte to 0xFF before a
// comparison; a colour without it would never match.
constexpr QRgb Black = 0xFF000000u;
const QRgb TextBoxRgb = qRgb(0xE4, 0xC0, 0x68); // 0x68C0E4 in $00BBGGRR
const QRgb Purple = qRgb(0x80, 0x00, 0x80);
const QRgb Yellow = qRgb(0xFF, 0xFF, 0x00);
const QRgb Red = qRgb(0xFF, 0x00, 0x00);
const QRgb Marker = qRgb(1, 2, 3); // a colour nothing in the game draws

// The message of the error drawing the intro background raises, empty if none.
QString backgroundError(MainWindow &window)
{
    // Only PlatformError is turned into text. Another exception passes through and fails the test,
    // so it can't be mistaken for a reported file error.
    try {
        window.DrawIntroBackground();
    } catch (const PlatformError &error) {
        return QString::fromStdString(error.what());
    }
    return QString();
}

// Turns the out-parameter form of Snake::Head into a return value, so that a test can keep the
// head of one tick and compare it with the next.
Segment headOf(const Snake &snake)
{
    Segment head;
    snake.Head(head);
    return head;
}

// Each cell's tile in a toon terrain sheet, told by its colour.
int terrainTileOf(QRgb pixel)
{
    // Tries the 18 tiles, 0 to 17, in order. The sheet colours get an opaque alpha first because
    // the pixels passed in have one.
    for (int tile = 0; tile < 18; ++tile) {
        if ((TerrainTileColor(tile) | 0xFF000000u) == pixel)
            return tile;
    }
    // A colour of no tile gives -1, which lies outside the ranges the tests accept, so a cell left
    // undrawn or covered by something else shows up as a failure.
    return -1;
}
} // namespace

class Intro : public WindowTest {
protected:
    // The colour at the centre of cell (x, y) of the intro background, as
    // the intro box shows it with the background drawn again (outside the
    // page's text box).
    QRgb BackgroundPixel(int x, int y) const { return IntroPixel(x, y); }
    // Takes picture pixels, not cells, for edges that don't show at a cell's centre. Cell (2, 14),
    // for example, starts at pixel (32, 224).
    QRgb CanvasPixel(int x, int y) const { return window->introView->Picture().pixel(x, y) | 0xFF000000u; }
    // Covers the whole picture with one colour, so that what a later call draws, and what it
    // leaves alone, can be told apart. The brush keeps this colour afterwards, so the drawing
    // under test has to set its own.
    void PaintCanvas(QRgb color)
    {
        Canvas &canvas = window->introView->canvas();
        canvas.BrushColor = FromQColor(QColor(color));
        canvas.FillRect(QRect(0, 0, 576, 464));
    }
};

// ---- Pages ----

TEST_F(Intro, EachPageShowsItsTitleAndItsShareOfTheInstructions)
{
    // The window stays the same for the whole test and only the mode changes, so a title or line
    // left over from the page before would be noticed.
    MakeWindow(); // 35 instruction lines
    struct Page {
        uint8_t mode;
        QString title;
        int first, last; // 1-based "ligne N" numbers
    };
    const Page pages[] = {
        {1, "Instructions 1/3", 1, 11},
        {2, "Instructions 2/3", 12, 21},
        {3, "Instructions 3/3", 23, 32},
        {4, "", 33, 35},
    };
    // Counts the lines over all four pages. A size of 34 together with no "ligne 22" proves that
    // the other lines were shown somewhere.
    std::map<QString, int> seen;
    for (const Page &page : pages) {
        window->game.SetMode(page.mode);
        EXPECT_EQ(window->drawing.PageTitle, page.title) << int(page.mode);
        QStringList expected;
        for (int n = page.first; n <= page.last; ++n)
            expected << QStringLiteral("ligne %1").arg(n);
        EXPECT_EQ(window->drawing.PageLines, expected) << int(page.mode);
        for (const QString &line : window->drawing.PageLines)
            ++seen[line];
    }
    EXPECT_EQ(seen.count("ligne 22"), 0u) << "the 22nd line is on no page";
    EXPECT_EQ(seen.size(), 34u);

    // Mode 0 comes last, after the instruction pages, so the score table has to replace both the
    // title and the lines of page 4.
    window->game.SetMode(0);
    EXPECT_EQ(window->drawing.PageTitle, "Hall of fames");
    QStringList scores;
    for (int k = 0; k < 10; ++k)
        scores << window->game.hallOfFame[k].Line;
    EXPECT_EQ(window->drawing.PageLines, scores);
    EXPECT_EQ(window->drawing.PageLines.value(0), " 1. Nagix............50000");
}

TEST_F(Intro, AnInstructionsFileTooShortForAPageLeavesItsTitleAlone)
{
    struct Case {
        int fileLines;
        std::array<int, 4> shown; // lines on pages 1..4
    };
    const Case cases[] = {
        {10, {0, 0, 0, 0}},  {11, {11, 0, 0, 0}},  {20, {11, 0, 0, 0}},   {21, {11, 10, 0, 0}},
        {31, {11, 10, 0, 0}}, {32, {11, 10, 10, 0}}, {33, {11, 10, 10, 1}},
    };
    const int firstOfPage[] = {1, 12, 23, 33};
    const char *titles[] = {"Instructions 1/3", "Instructions 2/3", "Instructions 3/3", ""};
    for (const Case &c : cases) {
        // The old window goes first and the file is written before the new one is made, so the
        // window starts up with the instructions of this case.
        window.reset();
        dir.WriteLines("instructions.txt", InstructionLines(c.fileLines));
        MakeWindow();
        for (int page = 0; page < 4; ++page) {
            window->game.SetMode(static_cast<uint8_t>(page + 1));
            // The title is checked for empty pages too: a page without lines still carries its own
            // title, not that of the page before.
            EXPECT_EQ(window->drawing.PageTitle, titles[page]) << c.fileLines << " lines, page " << page + 1;
            QStringList expected;
            for (int n = 0; n < c.shown[page]; ++n)
                expected << QStringLiteral("ligne %1").arg(firstOfPage[page] + n);
            EXPECT_EQ(window->drawing.PageLines, expected) << c.fileLines << " lines, page " << page + 1;
        }
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(Intro, PageTextBoxCoversItsAreaInEachStyle)
{
    MakeWindow();
    struct Case {
        uint8_t style;
        int top, bottom; // the box may run past the picture's bottom (463)
        QRgb box;
    };
    // Both boxes are 216 pixels high and 528 wide, from x 32 to 559. The 8 bits box starts 32
    // pixels lower, so its last 8 rows, 464 to 471, fall outside the picture.
    const Case cases[] = {{StyleToons, 224, 439, TextBoxRgb}, {Style8Bits, 256, 471, Black}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style == StyleToons ? "Toons" : "8 bits");
        window->drawing.SetStyle(c.style);
        // The marker is painted after the style is set and before the text is drawn, so a pixel
        // still in that colour is one DrawPageText did not touch.
        PaintCanvas(Marker);
        window->DrawPageText();
        // Pixels can only be read inside the picture, so 471 becomes 463 while 439 stays as it is.
        const int bottom = std::min(c.bottom, 463);
        // The four corners must have the box's colour and their neighbours just outside the
        // marker's, which pins the edges to the exact pixel.
        for (const QPoint corner : {QPoint(32, c.top), QPoint(559, c.top), QPoint(32, bottom), QPoint(559, bottom)})
            EXPECT_EQ(CanvasPixel(corner.x(), corner.y()), c.box) << corner.x() << "," << corner.y();
        for (const QPoint outside : {QPoint(31, c.top), QPoint(560, c.top), QPoint(32, c.top - 1), QPoint(300, c.top - 1),
                                     QPoint(31, bottom), QPoint(560, bottom)})
            EXPECT_EQ(CanvasPixel(outside.x(), outside.y()), Marker) << outside.x() << "," << outside.y();
        // Only the Toons box ends above the picture's last row, so only there is a row below it to
        // check, at y 440.
        if (c.bottom < 463) {
            EXPECT_EQ(CanvasPixel(300, c.bottom + 1), Marker);
        }

        // The title sits on the box's first row, each of the ten score lines
        // on a row of its own below.
        auto rowHasInk = [&](int y0) {
            // Scans a text row of 16 pixels across the box's width and stops at the first ink. On
            // the 8 bits box any colour but black counts; in Toons it must be exactly the purple
            // of the text, so a blended edge pixel alone is not enough.
            for (int y = y0; y < y0 + 16; ++y) {
                for (int x = 32; x <= 559; ++x) {
                    const QRgb pixel = CanvasPixel(x, y);
                    if (pixel != c.box && (c.style == Style8Bits || pixel == Purple))
                        return true;
                }
            }
            return false;
        };
        EXPECT_TRUE(rowHasInk(c.top)) << "title";
        // The lines start 32 pixels below the top. In 8 bits the tenth covers y 432 to 447, so all
        // ten fit in the picture although the box itself runs past it.
        for (int line = 0; line < 10; ++line)
            EXPECT_TRUE(rowHasInk(c.top + 32 + 16 * line)) << "score line " << line + 1;
        EXPECT_FALSE(rowHasInk(c.top + 16)) << "the row between title and lines is empty";
    }
}

// ---- Background ----

TEST_F(Intro, ToonsLettersAToQPickTerrainTilesAndEverythingElseTile17)
{
    MakeWindow();
    // Every row but the first is one character repeated, so a character
    // that gave a random tile could not pass by luck.
    const QString others = QString::fromUtf8(" aqSZ@1-é") + QChar(0x0152) /* Œ */ + QChar(0x0153) /* œ */
                           + QChar(0x20AC) /* € */;
    // Row 0 holds the letters A to Q, rows 1 to 12 one character of `others` each, and the rows
    // down to 28 are filled with C. The letter R is left out because its tile is drawn at random;
    // the next test covers it.
    QStringList lines;
    lines << "ABCDEFGHIJKLMNOPQ"; // a short line: the rest of its row is tile 17
    for (const QChar c : others)
        lines << QString(36, c);
    while (lines.size() < 29)
        lines << QString(36, QLatin1Char('C'));
    // The window already exists here: DrawIntroBackground reads the file when it is called, so
    // rewriting it and calling again is enough.
    dir.WriteLines("intro.txt", lines);
    RandSeed(11);
    ASSERT_EQ(backgroundError(*window), QString());

    // A gives tile 0 and Q tile 16. From column 17 on the line has ended, and the missing
    // characters count as tile 17.
    for (int x = 0; x < 36; ++x)
        EXPECT_EQ(terrainTileOf(BackgroundPixel(x, 0)), x < 17 ? x : 17) << "column " << x;
    // Rows 1 to 12 end at pixel 207, above the text box at 224, so whole rows can be read.
    // Counting the wrong cells gives one message per character instead of up to 36.
    for (int row = 1; row <= others.size(); ++row) {
        int wrong = 0;
        for (int x = 0; x < 36; ++x)
            wrong += terrainTileOf(BackgroundPixel(x, row)) != 17;
        EXPECT_EQ(wrong, 0) << "cells of \"" << QString(others[row - 1]).toStdString() << "\" (U+"
                            << QString::number(others[row - 1].unicode(), 16).toStdString() << ") not on tile 17";
    }
    // The last cell of the grid, filled with C. Column 35 starts at pixel 560, just right of the
    // text box, so it shows the background even this far down.
    EXPECT_EQ(terrainTileOf(BackgroundPixel(35, 28)), 2);
    // The intro shows the new picture (outside the page text box).
    EXPECT_EQ(IntroPixel(3, 0), TerrainTileColor(3) | 0xFF000000u);
    EXPECT_EQ(IntroPixel(20, 1), TerrainTileColor(17) | 0xFF000000u);
}

TEST_F(Intro, ToonsRIsMostlyTile17AndSometimesTiles13To16)
{
    MakeWindow();
    dir.WriteLines("intro.txt", RepeatedLines(29, QString(36, QLatin1Char('R'))));
    // A fixed seed gives the same tiles on each run, so the share limits below can't fail now and
    // then by chance.
    RandSeed(3);
    ASSERT_EQ(backgroundError(*window), QString());
    // The 14 rows above the page's text box.
    std::map<int, int> count;
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 36; ++x)
            ++count[terrainTileOf(BackgroundPixel(x, y))];
    }
    // Of these 504 cells about 403 should be tile 17 and about 25 each of tiles 13 to 16. The
    // limits come to 352 and 453 for tile 17, and 10 and 40 for the others, as the divisions round
    // down.
    const int cells = 14 * 36;
    // Tiles 13..16 one time in 20 each, tile 17 the other 16 times.
    for (const auto &[tile, n] : count)
        EXPECT_TRUE(tile >= 13 && tile <= 17) << "tile " << tile << " x" << n;
    EXPECT_GT(count[17], cells * 70 / 100);
    EXPECT_LT(count[17], cells * 90 / 100);
    for (int tile = 13; tile <= 16; ++tile) {
        // Asking the map for a tile that never came up gives 0, so a tile missing altogether fails
        // this lower limit.
        EXPECT_GT(count[tile], cells * 2 / 100) << "tile " << tile;
        EXPECT_LT(count[tile], cells * 8 / 100) << "tile " << tile;
    }
}

TEST_F(Intro, RetroDigitsAndRPickYellowRedAndTheRetroBlockOnBlack)
{
    MakeWindow(); // the Toons picture (terrain tile 12) is in place first
    QStringList lines = RepeatedLines(29, QString(36, QLatin1Char('1')));
    // Ten characters for the first ten columns: only 1, 2 and capital R have a colour. The small
    // r, the digits 3 and 0, the other letters and the spaces all stay black.
    lines[0] = "12R xA3r 0";  // short: the rest of the row is black
    lines[28] = QString(36, QLatin1Char('2'));
    dir.WriteLines("intro8.txt", lines);
    window->drawing.SetStyle(Style8Bits);
    ASSERT_EQ(backgroundError(*window), QString());
    const QRgb row0[] = {Yellow, Red, RetroTileColor(0, 16) | 0xFF000000u, Black, Black, Black, Black, Black, Black, Black};
    for (int x = 0; x < 36; ++x)
        EXPECT_EQ(BackgroundPixel(x, 0), x < 10 ? row0[x] : Black) << "column " << x;
    // Both cells are clear of the text box: row 5 lies above it and column 35 to its right.
    EXPECT_EQ(BackgroundPixel(17, 5), Yellow);
    EXPECT_EQ(BackgroundPixel(35, 28), Red);
}

TEST_F(Intro, MissingOrShortBackgroundFileIsReportedByName)
{
    MakeWindow();
    struct Case {
        uint8_t style;
        QString file;
        std::function<void(const QString &)> spoil;
        bool keepsPicture; // nothing is drawn when the file cannot be read
    };
    // A missing file fails before anything is drawn. A file of 28 lines, one short of the 29
    // needed, is reported as well, but nothing is said about the picture it leaves.
    const Case cases[] = {
        {StyleToons, "intro.txt", [&](const QString &f) { dir.Remove(f); }, true},
        {Style8Bits, "intro8.txt", [&](const QString &f) { dir.Remove(f); }, true},
        {StyleToons, "intro.txt", [&](const QString &f) { dir.WriteLines(f, RepeatedLines(28, QString(36, 'A'))); }, false},
        {Style8Bits, "intro8.txt", [&](const QString &f) { dir.WriteLines(f, RepeatedLines(28, QString(36, '1'))); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Both files are made whole again for each case, since the case before has removed or
        // shortened one. The good drawing that follows is the picture a failed one must keep.
        dir.WriteLines("intro.txt", RepeatedLines(29, QString(36, 'B')));
        dir.WriteLines("intro8.txt", RepeatedLines(29, QString(36, '2')));
        window->drawing.SetStyle(c.style);
        ASSERT_EQ(backgroundError(*window), QString());
        // A deep copy with pixels of its own, so that drawing on the intro later can't change what
        // is compared.
        const QImage before = window->introView->Picture().copy();
        c.spoil(c.file);
        const QString message = backgroundError(*window);
        // The message must hold the full path, not just the bare file name.
        EXPECT_TRUE(message.contains(dir.File(c.file))) << message.toStdString();
        if (c.keepsPicture) {
            EXPECT_TRUE(window->introView->Picture() == before) << "the picture is unchanged";
        }
    }
    // 29 lines are enough, and more are ignored.
    dir.WriteLines("intro.txt", RepeatedLines(30, QString(36, 'D')));
    window->drawing.SetStyle(StyleToons);
    EXPECT_EQ(backgroundError(*window), QString());
    // The row of the 29th line shows D, tile 3. Column 0 lies left of the text box, so the cell is
    // visible.
    EXPECT_EQ(BackgroundPixel(0, 28), TerrainTileColor(3) | 0xFF000000u);
}

// ---- Demo snake ----

class DemoSnake : public Intro {};

TEST_F(DemoSnake, StartsAsNineSegmentsHeadingRightOnItsStyleRow)
{
    MakeWindow();
    for (const auto &[style, row] : {std::pair{StyleToons, 10}, std::pair{Style8Bits, 12}}) {
        SCOPED_TRACE(row);
        // Without this tick the snake might already stand at its start, and an InitDemoSnake that
        // did nothing would pass for the first style.
        window->DemoTick(); // away from the start first
        window->drawing.SetStyle(style);
        window->drawing.InitDemoSnake(window->game.PlayerCount);
        const std::vector<Segment> all = SegmentsOf(window->drawing.DemoSnake);
        ASSERT_EQ(all.size(), 9u);
        for (int i = 0; i < 9; ++i) {
            // Segment 0 is the head, at x 22; the body runs left to the tail, segment 8, at x 14.
            EXPECT_EQ(all[i].X, 22 - i) << i;
            EXPECT_EQ(all[i].Y, row) << i;
            EXPECT_EQ(all[i].Direction, dirRight) << i;
        }
    }
}

TEST_F(DemoSnake, TakesTheSnakeSheetOfThePlayerCount)
{
    MakeWindow();
    // The pixel in the middle of the sheet's first 16 x 16 tile tells which of the two snake
    // sheets is loaded.
    auto sheetColor = [&] { return window->drawing.SnakeSheet.Image().pixel(8, 8) | 0xFF000000u; };
    ASSERT_EQ(sheetColor(), SnakeTileColor(0) | 0xFF000000u);
    struct Step {
        uint8_t players;
        QRgb sheet;
    };
    // Zero players is tried after each sheet, which shows that it keeps the one in place instead
    // of falling back to the first.
    const Step steps[] = {
        {2, Snake2TileColor(0)}, {0, Snake2TileColor(0)}, // none: the sheet stays
        {1, SnakeTileColor(0)},  {0, SnakeTileColor(0)},  {2, Snake2TileColor(0)},
    };
    for (const Step &step : steps) {
        window->game.PlayerCount = step.players;
        window->drawing.InitDemoSnake(window->game.PlayerCount);
        EXPECT_EQ(sheetColor(), step.sheet | 0xFF000000u) << int(step.players) << " players";
    }
}

TEST_F(DemoSnake, CirclesTheRectangleAnticlockwiseOneCellPerTick)
{
    MakeWindow();
    struct Case {
        uint8_t style;
        int row;
        int lap;
    };
    // A lap is twice the rectangle's width and height in steps. Columns 3 to 32 take 29 steps;
    // rows 2 to 10 take 8, giving 2 * (29 + 8) = 74, and rows 2 to 12 take 10, giving 78.
    for (const Case &c : {Case{StyleToons, 10, 74}, Case{Style8Bits, 12, 78}}) {
        SCOPED_TRACE(c.row);
        window->drawing.SetStyle(c.style);
        window->drawing.InitDemoSnake(window->game.PlayerCount);
        const std::vector<Segment> start = SegmentsOf(window->drawing.DemoSnake);
        // Where the head is after so many ticks: the corners.
        const int up = c.row - 2;
        // From x 22 the head needs 10 ticks to the right edge. In Toons the corners then come at
        // ticks 18, 47 and 55, and 19 more ticks lead back to the start at 74. The entry for tick
        // 11 checks that the turn goes up.
        const std::map<int, QPoint> corners = {
            {10, QPoint(32, c.row)},         {11, QPoint(32, c.row - 1)},
            {10 + up, QPoint(32, 2)},        {10 + up + 29, QPoint(3, 2)},
            {10 + up + 29 + up, QPoint(3, c.row)}, {c.lap, QPoint(22, c.row)},
        };
        std::set<std::pair<int, int>> visited;
        Segment previous = headOf(window->drawing.DemoSnake);
        for (int tick = 1; tick <= c.lap; ++tick) {
            window->DemoTick();
            const Segment head = headOf(window->drawing.DemoSnake);
            // One cell sideways or up and down per tick: standing still, a diagonal step and a
            // jump all fail.
            ASSERT_EQ(std::abs(head.X - previous.X) + std::abs(head.Y - previous.Y), 1) << "tick " << tick;
            const bool onEdge = ((head.X == 3 || head.X == 32) && head.Y >= 2 && head.Y <= c.row)
                                || ((head.Y == 2 || head.Y == c.row) && head.X >= 3 && head.X <= 32);
            ASSERT_TRUE(onEdge) << "tick " << tick << " head " << head.X << "," << head.Y;
            visited.insert({head.X, head.Y});
            if (const auto corner = corners.find(tick); corner != corners.end()) {
                EXPECT_EQ(head.X, corner->second.x()) << "tick " << tick;
                EXPECT_EQ(head.Y, corner->second.y()) << "tick " << tick;
            }
            EXPECT_EQ(window->drawing.DemoSnake.Count(), 9);
            previous = head;
        }
        // The rectangle has exactly as many cells as the lap has ticks, so a cell visited twice
        // would leave the set too small.
        EXPECT_EQ(static_cast<int>(visited.size()), c.lap) << "every cell of the lap once";
        // The body is compared as well as the head: after a full lap it must lie stretched out to
        // the left again.
        const std::vector<Segment> end = SegmentsOf(window->drawing.DemoSnake);
        ASSERT_EQ(end.size(), start.size());
        for (std::size_t i = 0; i < end.size(); ++i) {
            EXPECT_EQ(end[i].X, start[i].X) << "after a lap, segment " << i;
            EXPECT_EQ(end[i].Y, start[i].Y) << "after a lap, segment " << i;
        }
    }
}

TEST_F(DemoSnake, ToonsDrawsTheBendAtTheCornerAndClearsTheCellItLeaves)
{
    MakeWindow();
    auto color = [](int tile) { return SnakeTileColor(tile) | 0xFF000000u; };
    window->drawing.InitDemoSnake(window->game.PlayerCount);
    // Draws all nine segments once. The ticks that follow are then checked at the ends and behind
    // the head, where cells change.
    window->drawing.DrawDemoSnake(window->introView->canvas());
    ASSERT_EQ(IntroPixel(14, 10), color(4)); // the tail
    window->DemoTick();
    // In Toons the cell left behind gets tile 19 of the snake sheet, not the background that was
    // there before.
    EXPECT_EQ(IntroPixel(14, 10), color(19)) << "the cell left behind";
    EXPECT_EQ(IntroPixel(23, 10), color(1)) << "head moving right";
    EXPECT_EQ(IntroPixel(22, 10), color(8)) << "straight body";
    EXPECT_EQ(IntroPixel(15, 10), color(4)) << "tail";
    // Tick 10 brings the head into the corner (32, 10) and tick 11 up to (32, 9). The corner then
    // holds the bend and seven cells lead back to the tail at x 25.
    for (int tick = 2; tick <= 11; ++tick)
        window->DemoTick();
    EXPECT_EQ(IntroPixel(32, 9), color(3)) << "head moving up";
    EXPECT_EQ(IntroPixel(32, 10), color(13)) << "the bend joins left and up";
    EXPECT_EQ(IntroPixel(25, 10), color(4)) << "tail";
    EXPECT_EQ(IntroPixel(24, 10), color(19)) << "the cell left behind";
}

// The snake is drawn straight onto the screen, not into the background:
// a repaint of the intro shows the background and the page text again,
// wiping the snake and its trail until its next step.
TEST_F(DemoSnake, ARepaintOfTheIntroWipesTheSnakeButKeepsThePageText)
{
    MakeWindow();
    window->drawing.InitDemoSnake(window->game.PlayerCount);
    window->drawing.DrawDemoSnake(window->introView->canvas());
    window->DemoTick();
    ASSERT_EQ(IntroPixel(23, 10), SnakeTileColor(1) | 0xFF000000u);
    window->introView->Repaint();
    EXPECT_EQ(IntroPixel(23, 10), TerrainTileColor(12) | 0xFF000000u) << "the head is gone";
    EXPECT_EQ(IntroPixel(14, 10), TerrainTileColor(12) | 0xFF000000u) << "its trail too";
    // This pixel lies inside the Toons text box, 8 pixels from its left edge and 6 below its top.
    EXPECT_EQ(window->introView->Picture().pixel(40, 230) | 0xFF000000u, TextBoxRgb) << "the page text is drawn again";
    window->DemoTick();
    EXPECT_EQ(IntroPixel(24, 10), SnakeTileColor(1) | 0xFF000000u) << "back at its next step";
}

TEST_F(DemoSnake, RetroDrawsThePageTextFirstAndClearsTheCellItLeavesToBlack)
{
    // The yellow background makes the black cell left behind meaningful; on a black one the check
    // could pass without anything being cleared.
    dir.WriteLines("intro8.txt", RepeatedLines(29, QString(36, QLatin1Char('1')))); // a yellow background
    MakeWindow();
    window->on8BitsStyle();
    window->drawing.DrawDemoSnake(window->introView->canvas());
    ASSERT_EQ(IntroPixel(14, 12), RetroTileColor(16, 16) | 0xFF000000u);
    Canvas &canvas = window->introView->canvas();
    canvas.BrushColor = FromQColor(QColor(Marker));
    // Covers the part of the 8 bits text box that is in the picture, y 256 to 463. The snake's row
    // ends at y 207, so the snake is not painted over.
    canvas.FillRect(QRect(32, 256, 528, 208)); // over the page text box
    canvas.BrushColor = clFuchsia;             // a brush the page text must replace

    window->DemoTick();
    EXPECT_EQ(CanvasPixel(32, 256), Black) << "the page text box is drawn again";
    EXPECT_EQ(CanvasPixel(559, 463), Black);
    EXPECT_EQ(IntroPixel(14, 12), Black) << "the cell left behind";
    EXPECT_EQ(IntroPixel(23, 12), RetroTileColor(32, 16) | 0xFF000000u) << "head";
    // Body and tail share one tile in 8 bits, unlike in Toons; only the head has its own.
    EXPECT_EQ(IntroPixel(22, 12), RetroTileColor(16, 16) | 0xFF000000u) << "body";
    EXPECT_EQ(IntroPixel(15, 12), RetroTileColor(16, 16) | 0xFF000000u) << "tail";
}

// ---- Style switch ----

class StyleSwitch : public Intro {
protected:
    // Checks all that a style switch sets outside the pictures. Call it straight after the switch:
    // it expects the demo snake back at its start, with its head at x 22 and its tail at x 14,
    // which a single tick would change.
    void ExpectLook(uint8_t style)
    {
        const bool toons = style == StyleToons;
        EXPECT_EQ(window->drawing.Style, style);
        EXPECT_EQ(window->windowColor(), toons ? Color(0x17D960) : Color(0));
        EXPECT_EQ(window->toonsStyleAction->isChecked(), toons);
        EXPECT_EQ(window->retroStyleAction->isChecked(), !toons);
        for (Label *label : {window->pointsLabel[0], window->livesLabel[0], window->pointsLabel[1], window->livesLabel[1], window->timeLabel})
            EXPECT_EQ(label->FontColor(), toons ? clBlack : clWhite) << label->Caption().toStdString();
        const std::vector<Segment> demo = SegmentsOf(window->drawing.DemoSnake);
        // A failure here leaves only this helper, before the segments are read by index; the
        // calling test goes on.
        ASSERT_EQ(demo.size(), 9u);
        EXPECT_EQ(demo[0].X, 22);
        EXPECT_EQ(demo[0].Y, toons ? 10 : 12);
        EXPECT_EQ(demo[8].X, 14);
    }
};

TEST_F(StyleSwitch, SetsColoursCheckMarkDemoSnakeAndBackgroundBeforeAnyGame)
{
    QStringList retro = RepeatedLines(29, QString(36, QLatin1Char(' ')));
    // Only the first cell is yellow and the rest of the picture black, so the corner cell tells
    // the 8 bits background from the Toons one.
    retro[0] = "1";
    dir.WriteLines("intro8.txt", retro);
    MakeWindow();
    // No level has been started yet, so the switch has to draw the playfield with level 0 and must
    // not throw.
    ASSERT_EQ(window->game.field.Level, 0);
    struct Step {
        std::function<void()> click;
        uint8_t style;
        QRgb corner; // intro cell (0, 0)
    };
    // Going back and forth makes each step a real change, as the window starts in Toons, and the
    // third shows that 8 bits can be chosen a second time.
    const Step steps[] = {
        {[&] { window->on8BitsStyle(); }, Style8Bits, Yellow},
        {[&] { window->onToonsStyle(); }, StyleToons, TerrainTileColor(12) | 0xFF000000u},
        {[&] { window->on8BitsStyle(); }, Style8Bits, Yellow},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.style == StyleToons ? "Toons" : "8 bits");
        // Moves the demo snake off its start, so that ExpectLook can tell that the switch has set
        // it up again.
        for (int tick = 0; tick < 5; ++tick)
            window->DemoTick();
        window->drawing.PlayBitmap.canvas().BrushColor = FromQColor(QColor(Marker));
        // The playfield is 37 x 25 cells of 16 pixels, that is 592 x 400. A cell still in the
        // marker colour afterwards was not drawn by the switch.
        window->drawing.PlayBitmap.canvas().FillRect(QRect(0, 0, 592, 400));
        EXPECT_NO_THROW(step.click());
        ExpectLook(step.style);
        EXPECT_EQ(BackgroundPixel(0, 0), step.corner);
        EXPECT_EQ(IntroPixel(0, 0), step.corner) << "shown on the intro";
        int untouched = 0;
        for (int x = 0; x < 37; ++x) {
            for (int y = 0; y < 25; ++y)
                untouched += PlayPixel(x, y) == Marker;
        }
        EXPECT_EQ(untouched, 0) << "every playfield cell is drawn again";
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(StyleSwitch, DuringPlayEveryCellIsDrawnAgainInTheNewStyle)
{
    MakeWindow();
    window->onNewGame();
    // Levels 1 and 3 use different rows of the 8 bits sheet, at y 0 and y 32, so a switch that
    // always took the first row would fail on level 3.
    for (int levelsDone : {0, 2}) {
        window->game.SetLevelsDone(0, levelsDone);
        window->game.StartLevel();
        const int level = window->game.field.Level;
        ASSERT_EQ(level, levelsDone + 1);
        const int sheetRow = 16 * (level - 1);
        // 8 bits comes first because the game is in Toons at this point on both levels, so both
        // switches change the picture.
        for (const uint8_t style : {Style8Bits, StyleToons}) {
            SCOPED_TRACE(testing::Message() << "level " << level << (style == StyleToons ? " Toons" : " 8 bits"));
            if (style == Style8Bits)
                window->on8BitsStyle();
            else
                window->onToonsStyle();
            ExpectLook(style);
            int food = 0, snake = 0, floor = 0;
            for (int x = 0; x < 37; ++x) {
                for (int y = 0; y < 25; ++y) {
                    // The grid is the reference: the colour expected of a cell follows from its
                    // code there, and the picture must agree with it.
                    const CellCode code = window->game.field.Grid[x][y];
                    QRgb expected = 0;
                    // Empty cells are sorted out first, so that they can't be taken for a part of
                    // the snake by the range test further down.
                    if (code == CellEmpty) {
                        ++floor;
                        expected = style == StyleToons ? TerrainTileColor(12) : Black;
                    } else if (code == level + 13) {
                        ++food;
                        expected = style == StyleToons ? SnakeTileColor(code) : RetroTileColor(48, sheetRow);
                    } else if (code <= 13) {
                        ++snake;
                        expected = style == StyleToons ? SnakeTileColor(code)
                                                       : RetroTileColor(code <= 3 ? 32 : 16, sheetRow);
                    } else {
                        ADD_FAILURE() << "unexpected code " << int(code) << " at " << x << "," << y;
                        // Without an expected colour a comparison would only add a second,
                        // misleading failure for the same cell.
                        continue;
                    }
                    EXPECT_EQ(PlayPixel(x, y), expected | 0xFF000000u) << x << "," << y << " code " << int(code);
                }
            }
            // These counts make sure that the loop has seen a real level. Of the 925 cells more
            // than 800 are floor, and both food and snake must be present, or their branches would
            // have checked nothing.
            EXPECT_EQ(food, 2);
            EXPECT_GT(snake, 1);
            EXPECT_GT(floor, 800);
        }
    }
    EXPECT_TRUE(errors.empty());
}
