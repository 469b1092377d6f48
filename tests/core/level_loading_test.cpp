#include "support/CoreGame.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

// Small level files written into the fixture folder; each test loads level 1
// unless it says otherwise.
class LevelLoading : public GameTest {
protected:
    void load(int levelsDone = 0)
    {
        EXPECT_NO_THROW(game->field.LoadLevel(levelsDone));
    }
    CellCode at(int x, int y) const { return game->field.Grid[x][y]; }
};

struct ShapeCase {
    const char *what;
    QStringList rows;
    int x, y;
    CellCode code;
};

TEST_F(LevelLoading, EdgesAndCornersTakeTheirShapeFromTheirNeighbours)
{
    const ShapeCase cases[] = {
        {"O with a block to its right, at the left border", {"O0"}, 0, 0, 110},
        {"O between two blocks", {"0O0"}, 1, 0, 113},
        {"O with blocks above and to the left", {" 0", "0O"}, 1, 1, 104},
        {"O below a block: upper side", {"0", "O"}, 0, 1, 109},
        {"O above a block: lower side", {"O", "0"}, 0, 0, 108},
        {"O beside an O only counts as floor", {"OO"}, 0, 0, CellEmpty},
        {"O in the last column ignores the outside", {"                                   0O"}, 36, 0, 111},
        {"* with a block down-right", {"* ", " 0"}, 0, 0, 100},
        {"* with an O down-left", {" *", "O "}, 1, 0, 101},
        {"* with a block up-right", {" 0", "* "}, 0, 1, 102},
        {"* with an O up-left", {"O ", " *"}, 1, 1, 103},
        {"* with three diagonals: concave corner", {"0 0", " * ", "0  "}, 1, 1, 104},
        {"* with two opposite diagonals: full block", {"0  ", " * ", "  0"}, 1, 1, 117},
        {"* with walls beside it but none on its diagonals is floor", {" 0 ", "0*0", " 0 "}, 1, 1, CellEmpty},
        {"* with all but the upper-right diagonal", {"0  ", " * ", "0 0"}, 1, 1, 106},
        {"* alone is floor", {"*"}, 0, 0, CellEmpty},
        {"* at the bottom border", {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                                    "", "", "", " 0", "*"}, 0, 24, 102},
    };
    MakeGame();
    for (const ShapeCase &c : cases) {
        dir.WriteLevel(1, c.rows);
        load();
        EXPECT_EQ(int(at(c.x, c.y)), int(c.code)) << c.what;
    }
}

TEST_F(LevelLoading, BlocksAreMostlyTheCommonOneAndSometimesARareOne)
{
    QStringList rows(25, QString(37, QLatin1Char('0')));
    dir.WriteLevel(1, rows);
    MakeGame();
    load();
    std::map<int, int> seen;
    for (int x = 0; x < 37; ++x) {
        for (int y = 0; y < 25; ++y)
            ++seen[at(x, y)];
    }
    for (const auto &[code, count] : seen) {
        EXPECT_GE(code, 113);
        EXPECT_LE(code, 117);
    }
    EXPECT_GT(seen[117], 925 * 26 / 30 - 60);
    EXPECT_GT(seen[113] + seen[114] + seen[115] + seen[116], 60);
}

TEST_F(LevelLoading, FoodIsCodedByLevelAndCounted)
{
    MakeGame();
    dir.WriteLevel(1, {"PP P", "   S"});
    dir.WriteLevel(5, {"P"});
    load(0);
    EXPECT_EQ(game->field.Level, 1);
    EXPECT_EQ(int(at(0, 0)), 14);
    EXPECT_EQ(game->field.FoodTotal, 3);
    EXPECT_EQ(game->field.FoodLeft, 3);
    load(4);
    EXPECT_EQ(game->field.Level, 5);
    EXPECT_EQ(int(at(0, 0)), 18);
    EXPECT_EQ(game->field.FoodTotal, 1);
    load(5); // five levels done: level 1 again
    EXPECT_EQ(game->field.Level, 1);
    EXPECT_EQ(game->field.FoodTotal, 3);
}

TEST_F(LevelLoading, TheStartCellIsTheLastSInScanOrderAndBecomesFloor)
{
    MakeGame();
    dir.WriteLevel(1, {"", "          S", "", "          S     S", "               S"});
    load();
    EXPECT_EQ(game->field.StartX, 16);
    EXPECT_EQ(game->field.StartY, 3);
    for (const auto &[x, y] : {std::pair{10, 1}, {10, 3}, {16, 3}, {15, 4}})
        EXPECT_EQ(at(x, y), CellEmpty);
    EXPECT_EQ(game->field.LevelMap[16][3], ' ');
    // A level without "S" keeps the previous start; without "P" no food.
    dir.WriteLevel(1, {"0"});
    load();
    EXPECT_EQ(game->field.StartX, 16);
    EXPECT_EQ(game->field.StartY, 3);
    EXPECT_EQ(game->field.FoodTotal, 0);
    EXPECT_EQ(game->field.FoodLeft, 0);
}

// A missing, short or odd level file is never reported: what it cannot give
// comes from the previous level.
TEST_F(LevelLoading, MissingShortLongAndOddFilesFallBackQuietly)
{
    MakeGame();
    dir.WriteLevel(1, {"0000", "P  S"});
    load();
    dir.Remove(QStringLiteral("L1.txt"));
    load();
    EXPECT_GE(int(at(0, 0)), 113);
    EXPECT_EQ(int(at(0, 1)), 14);
    EXPECT_EQ(game->field.FoodTotal, 1);
    EXPECT_EQ(game->field.StartX, 3);

    // Two lines: only the first two rows change; "x" has no meaning and
    // keeps the cell's code.
    game->field.Grid[4][0] = 42;
    dir.WriteLines(QStringLiteral("L1.txt"), {QStringLiteral("    x"), QStringLiteral("  P")});
    load();
    EXPECT_EQ(at(0, 0), CellEmpty);
    EXPECT_EQ(int(at(4, 0)), 42);
    EXPECT_EQ(int(at(2, 1)), 14);
    EXPECT_EQ(at(0, 1), CellEmpty) << "the short line's missing columns are floor";
    EXPECT_EQ(game->field.FoodTotal, 1);

    // Long lines and lines after the 25th change nothing.
    QStringList lines(25, QString(37, QLatin1Char(' ')) + QStringLiteral("PPPP"));
    lines << QString(37, QLatin1Char('P')) << QString(37, QLatin1Char('P'));
    dir.WriteLines(QStringLiteral("L1.txt"), lines);
    load();
    EXPECT_EQ(game->field.FoodTotal, 0);
}

// The food counters are bytes: a level with more than 255 food cells would
// wrap them (256 gives none, 300 gives 44) and could end with food left.
// Such a level, a file far too large and a special file are refused with an
// error naming them; the level then goes on as one that could not be read.
TEST_F(LevelLoading, ALevelTheGameCannotHoldIsReportedAndThePreviousOneComesBack)
{
    const auto foodRows = [](int food) {
        QStringList rows;
        for (int y = 0; y < 25 && food > 0; ++y, food -= 36)
            rows << QString(std::min(food, 36), QLatin1Char('P'));
        return rows;
    };
    struct Case {
        const char *what;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"256 food cells", [&] { dir.WriteLevel(1, foodRows(256)); }},
        {"300 food cells", [&] { dir.WriteLevel(1, foodRows(300)); }},
        {"a file of 2 MB", [&] { dir.Write("L1.txt", QByteArray(2 * 1024 * 1024, ' ')); }},
        {"a folder", [&] {
             dir.Remove("L1.txt");
             QDir().mkdir(dir.File("L1.txt"));
         }},
    };
    MakeGame();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir().rmdir(dir.File("L1.txt"));
        dir.WriteLevel(1, {"0000", "P  S"});
        load();
        errors.clear();
        c.write();
        load();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].contains(dir.File("L1.txt"))) << errors[0].toStdString();
        EXPECT_EQ(game->field.FoodTotal, 1) << "the previous level is coded again";
        EXPECT_EQ(game->field.FoodLeft, 1);
        EXPECT_EQ(int(at(0, 1)), 14);
        EXPECT_GE(int(at(0, 0)), 113);
        EXPECT_EQ(game->field.StartX, 3);
    }
    // 255 food cells are the most a level holds.
    errors.clear();
    QDir().rmdir(dir.File("L1.txt"));
    dir.WriteLevel(1, foodRows(255));
    load();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(game->field.FoodTotal, 255);
}

TEST_F(LevelLoading, EveryCellIsDrawn)
{
    MakeGame();
    screen.drawing.PlayBitmap.canvas().BrushColor = clFuchsia;
    screen.drawing.PlayBitmap.canvas().FillRect(QRect(0, 0, 592, 400));
    dir.WriteLevel(1, {"P"});
    load();
    EXPECT_EQ(PlayPixel(0, 0), SnakeTileColor(14));
    EXPECT_EQ(PlayPixel(36, 24), TerrainTileColor(12));
}
