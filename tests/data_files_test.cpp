/*
 * Checks the shipped data by two routes: the level test loads levels 1 to 5 through the game's
 * window, while the other tests read the files straight from the data folder. Text is looked at as
 * raw bytes, where line endings are still visible, and as the lines the game's own loader returns.
 * The level test then holds the file's characters against the grid the game built from them, so
 * both must describe the same level when its loops run.
 */
#include "support/Fixture.h"

#include "halloffame/ScoreTable.h"
#include "model/Probe.h"
#include "platform/AppDir.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QImageReader>

#include <gtest/gtest.h>

#include <deque>

// The files shipped in data/, checked against the rules the game and its
// players rely on, so that a later edit cannot break one.
namespace {
QString shipped(const QString &name)
{
    return QStringLiteral(NAGIX_DATA_DIR "/") + name;
}

// A file that cannot be opened gives an empty array, so the callers' checks on size or line
// endings are what fail.
QByteArray bytesOf(const QString &name)
{
    QFile file(shipped(name));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Comparing counts is enough because CR LF pairs cannot overlap: a lone CR or LF makes its count
// exceed the pairs. "a\r\nb\n\r\n" has three LFs but two pairs and is refused. An empty file is
// refused too.
bool everyLineEndsWithCrLf(const QByteArray &bytes)
{
    if (!bytes.endsWith("\r\n"))
        return false;
    return bytes.count('\n') == bytes.count("\r\n") && bytes.count('\r') == bytes.count("\r\n");
}
} // namespace

class ShippedData : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        SetAppDirForTests(QStringLiteral(NAGIX_DATA_DIR));
    }
};

TEST_F(ShippedData, LevelsAreWellFormedPlayableAndGrowHarder)
{
    MakeWindow();
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    // Below any real count, so level 1 passes even with no wall; from then on the increase must be
    // strict.
    int previousWalls = -1;
    for (int level = 1; level <= 5; ++level) {
        const QString name = QStringLiteral("L%1.txt").arg(level);
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = bytesOf(name);
        EXPECT_TRUE(everyLineEndsWithCrLf(bytes));
        const QStringList lines = LoadTextLines(shipped(name));
        // The loops below index rows 0 to 24, so a wrong row count ends the test here.
        ASSERT_EQ(lines.size(), 25);
        int starts = 0;
        for (const QString &line : lines) {
            EXPECT_EQ(line.size(), 37);
            starts += line.count(QLatin1Char('S'));
        }
        EXPECT_EQ(starts, 1);

        // The level loaded follows from the levels already done: two done loads level 3.
        window->game.SetLevelsDone(0, level - 1);
        window->game.LoadLevel();
        const int sx = window->game.field.StartX, sy = window->game.field.StartY;
        // Keeps the eight cells read next on the row: a start at column 8 uses columns 0 to 7.
        EXPECT_GE(sx, 8);
        for (int x = sx - 8; x < sx; ++x)
            EXPECT_EQ(lines[sy][x], QLatin1Char(' ')) << "the snake's first cells are floor";
        EXPECT_GE(window->game.field.FoodTotal, 20);
        EXPECT_LE(window->game.field.FoodTotal, 80);

        // Every food cell can be reached from the start, and every wall
        // outline cell draws as wall (no stray "O" or "*" left as floor).
        std::array<std::array<bool, 25>, 37> seen{};
        // Breadth-first search from the start. A cell is marked when it is queued, not when it is
        // taken out, so it enters the queue at most once and the search ends.
        std::deque<std::pair<int, int>> queue{{sx, sy}};
        seen[sx][sy] = true;
        while (!queue.empty()) {
            const auto [x, y] = queue.front();
            queue.pop_front();
            for (const auto &[dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                // The bounds test must come first, since it keeps the two array reads inside the
                // field.
                if (OnField(nx, ny) && !seen[nx][ny] && ClassifyCell(window->game.field.Grid[nx][ny]) != prWall) {
                    seen[nx][ny] = true;
                    queue.emplace_back(nx, ny);
                }
            }
        }
        int walls = 0;
        for (int x = 0; x < 37; ++x) {
            for (int y = 0; y < 25; ++y) {
                // File lines are indexed row first, the grid column first.
                const QChar c = lines[y][x];
                if (c == QLatin1Char('P')) {
                    EXPECT_TRUE(seen[x][y]) << "food at " << x << "," << y << " cannot be reached";
                }
                if (c == QLatin1Char('O') || c == QLatin1Char('*')) {
                    EXPECT_NE(window->game.field.Grid[x][y], CellEmpty) << "outline at " << x << "," << y << " draws as floor";
                }
                if (ClassifyCell(window->game.field.Grid[x][y]) == prWall)
                    ++walls;
                // A one-wide dead end would trap the snake for good.
                if (ClassifyCell(window->game.field.Grid[x][y]) != prWall) {
                    // Sides off the field count as wall. A corridor has two blocked sides and
                    // passes; a corner cell already has two from the edges, so one wall beside it
                    // makes three and fails.
                    int blocked = 0;
                    for (const auto &[dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                        blocked += !OnField(x + dx, y + dy) || ClassifyCell(window->game.field.Grid[x + dx][y + dy]) == prWall;
                    EXPECT_LT(blocked, 3) << "dead end at " << x << "," << y;
                }
            }
        }
        EXPECT_GT(walls, previousWalls) << "each level has more wall than the one before";
        previousWalls = walls;
    }
}

TEST(ShippedFiles, IntroLayoutsInstructionsAndScoresFitTheScreen)
{
    for (const char *name : {"intro.txt", "intro8.txt"}) {
        const QStringList lines = LoadTextLines(shipped(QString::fromLatin1(name)));
        ASSERT_EQ(lines.size(), 29) << name;
        for (const QString &line : lines)
            EXPECT_EQ(line.size(), 36) << name;
    }
    // The demo snake's cells are drawn on floor: its circuit lies in floor.
    const QStringList toons = LoadTextLines(shipped(QStringLiteral("intro.txt")));
    for (int x = 3; x <= 32; ++x) {
        for (int y : {2, 10})
            EXPECT_EQ(toons[y][x], QLatin1Char('M')) << x << "," << y;
    }
    // Here the circuit's two vertical sides are checked, and floor is a space instead of an M.
    const QStringList retro = LoadTextLines(shipped(QStringLiteral("intro8.txt")));
    for (int y = 2; y <= 12; ++y) {
        for (int x : {3, 32})
            EXPECT_EQ(retro[y][x], QLatin1Char(' ')) << x << "," << y;
    }

    const QByteArray instructionBytes = bytesOf(QStringLiteral("instructions.txt"));
    EXPECT_TRUE(everyLineEndsWithCrLf(instructionBytes));
    const QStringList instructions = LoadTextLines(shipped(QStringLiteral("instructions.txt")));
    // The last page starts at index 32, so 33 lines give it one line and 42 give it ten.
    EXPECT_GE(instructions.size(), 33) << "every page has text";
    EXPECT_LE(instructions.size(), 42) << "the last page holds ten lines";
    for (const QString &line : instructions)
        EXPECT_LE(line.size(), 40) << line.toStdString();
    const QString instructionText = instructions.join(QLatin1Char('\n'));
    EXPECT_TRUE(instructionText.contains(QStringLiteral("Échap")));
    // A player with a pad reads which button does what on the last page.
    const QStringList lastPage = instructions.mid(32);
    for (const char *button : {"LA MANETTE", "Croix, stick", "Start", "A ", "B ", "Back", "Y "})
        EXPECT_TRUE(lastPage.join(QLatin1Char('\n')).contains(QString::fromLatin1(button))) << button;

    const QStringList scores = LoadTextLines(shipped(QStringLiteral("scores.txt")));
    ASSERT_EQ(scores.size(), 10);
    // The highest possible value lets the first score pass; after it, equal scores are allowed but
    // a rise is not.
    int32_t previous = INT32_MAX;
    for (const QString &line : scores) {
        QString name;
        int32_t points = 0;
        ParseScoreLine(line, name, points);
        EXPECT_LE(points, previous);
        previous = points;
    }
}

TEST(ShippedFiles, TileSheetsHaveTheirLayoutsSize)
{
    const struct {
        const char *name;
        QSize size;
    } sheets[] = {{"toon_s.bmp", {339, 16}}, {"toon_s2.bmp", {339, 16}}, {"toon_t.bmp", {305, 16}}, {"8bits.bmp", {64, 80}}};
    for (const auto &sheet : sheets) {
        // The size comes from the header without decoding the pixels; an unreadable file gives an
        // invalid size, which matches no entry.
        QImageReader reader(shipped(QString::fromLatin1(sheet.name)), "BMP");
        EXPECT_EQ(reader.size(), sheet.size) << sheet.name;
    }
}

TEST(ShippedFiles, SoundsAreShortPcmWaves)
{
    for (const char *name : {"move.wav", "eat.wav", "ohno.wav", "applause.wav", "power.wav"}) {
        const QByteArray bytes = bytesOf(QString::fromLatin1(name));
        // A plain PCM header takes 44 bytes, so a longer file has room for samples.
        ASSERT_GT(bytes.size(), 44) << name;
        EXPECT_TRUE(bytes.startsWith("RIFF")) << name;
        EXPECT_EQ(bytes.mid(8, 4), QByteArray("WAVE")) << name;
        EXPECT_LT(bytes.size(), 400000) << name << " is short";
    }
}
