/*
 * Plays single snake moves on a small level and checks the segments, the grid codes and, in
 * places, the painted pixels. A test makes the game, loads rows and places the snake, which leaves
 * the grid untouched until DrawSnake writes the codes. From then on MoveSnake keeps the grid up to
 * date itself, and Probe judges the next cell from the codes it finds there. Some tests write grid
 * cells or the head by hand to reach rare situations.
 */
#include "support/CoreGame.h"

#include "model/SnakeCoding.h"

#include <gtest/gtest.h>

class SnakeMoves : public GameTest {
protected:
    // Loads level 1 from rows and places the snake on its start cell.
    void place(const QStringList &rows)
    {
        // The level written as number 1 is the one LoadLevel(0) reads. InitSnake comes last
        // because the start cell is taken from the loaded rows.
        dir.WriteLevel(1, rows);
        game->field.LoadLevel(0);
        game->field.InitSnake();
    }
    void putHead(int x, int y, Direction d)
    {
        // Only the stored head changes: the grid keeps its old codes and the second segment stays
        // where it was.
        Segment head;
        game->field.snake.Head(head);
        head.X = x;
        head.Y = y;
        head.Direction = d;
        game->field.snake.PutHead(head);
    }
    CellCode at(int x, int y) const { return game->field.Grid[x][y]; }
};

TEST_F(SnakeMoves, ThePlacedSnakeRunsLeftFromTheStartAndShowsOnlyWhenDrawn)
{
    MakeGame();
    place({"", "", "            S"});
    ASSERT_EQ(game->field.snake.Count(), 9);
    Segment head, tail;
    game->field.snake.Head(head);
    game->field.snake.Tail(tail);
    // S stands in column 12, and nine segments running left from it end at 12 - 8 = 4.
    EXPECT_EQ(head.X, 12);
    EXPECT_EQ(tail.X, 4);
    EXPECT_EQ(tail.Y, 2);
    EXPECT_EQ(at(12, 2), CellEmpty);
    game->field.DrawSnake();
    EXPECT_EQ(int(at(12, 2)), 1);
    EXPECT_EQ(int(at(8, 2)), 8);
    EXPECT_EQ(int(at(4, 2)), 4);
    EXPECT_EQ(PlayPixel(12, 2), SnakeTileColor(1));
}

struct ProbeCase {
    const char *what;
    CellCode ahead;
    ProbeResult result;
};

TEST_F(SnakeMoves, ProbeClassifiesTheCellAhead)
{
    MakeGame();
    place({"", "", "", "          S"});
    const ProbeCase cases[] = {
        {"edge outline", 100, prWall}, {"edge outline", 111, prWall}, {"floor", CellEmpty, prFree},
        {"block", 113, prWall},        {"block", 117, prWall},        {"unknown high code", 118, prWall},
        {"unknown high code", 255, prWall}, {"food", 14, prFood},     {"food", 18, prFood},
        {"never written", 19, prFood}, {"never written", 20, prFree}, {"never written", 99, prFree},
        {"head", 0, prBody},           {"body", 13, prBody},
    };
    for (const ProbeCase &c : cases) {
        // The head is at (10,3), so (11,3) is the cell to its right; the snake itself needn't be
        // drawn for this.
        game->field.Grid[11][3] = c.ahead;
        EXPECT_EQ(game->field.Probe(dirRight), c.result) << c.what << " " << int(c.ahead);
    }
    game->field.DrawSnake();
    EXPECT_EQ(game->field.Probe(dirLeft), prBody) << "the neck";
}

// At the border the answer is the edge, whatever the grid holds.
TEST_F(SnakeMoves, ProbeAtTheBorderAnswersEdgeWithoutReadingTheGrid)
{
    MakeGame();
    place({"", "", "", "          S"});
    const struct {
        int x, y;
        Direction d;
    } borders[] = {{0, 5, dirLeft}, {36, 5, dirRight}, {5, 0, dirUp}, {5, 24, dirDown}};
    for (const auto &b : borders) {
        putHead(b.x, b.y, b.d);
        EXPECT_EQ(game->field.Probe(b.d), prEdge);
    }
}

TEST_F(SnakeMoves, TheTailsCellIsBody)
{
    MakeGame();
    // A snake coiled so that its head faces its own tail.
    place({"", "", "", "          S"});
    game->field.DrawSnake();
    // The tail lies at 10 - 8 = 2 in row 3, just below this new head. It counts as body although a
    // move might vacate it.
    putHead(2, 2, dirDown);
    game->field.Grid[2][3] = 4;
    EXPECT_EQ(game->field.Probe(dirDown), prBody);
}

TEST_F(SnakeMoves, PendingGrowthKeepsTheTailForThreeMovesThenTheTailCellEmpties)
{
    MakeGame();
    place({"", "", "", "          S"});
    game->field.DrawSnake();
    game->field.GrowPending = 3;
    // Each move uses up one pending growth, giving 10, 11 and 12 segments; the fourth move is the
    // first to drop the tail.
    for (int move = 1; move <= 3; ++move) {
        game->field.MoveSnake();
        EXPECT_EQ(game->field.snake.Count(), 9 + move);
        EXPECT_EQ(int(at(2, 3)), 4) << "the tail stays";
    }
    EXPECT_EQ(game->field.GrowPending, 0);
    game->field.Grid[2][3] = 4;
    game->field.MoveSnake();
    EXPECT_EQ(game->field.snake.Count(), 12);
    EXPECT_EQ(at(2, 3), CellEmpty);
    EXPECT_EQ(PlayPixel(2, 3), TerrainTileColor(12));
    EXPECT_EQ(int(at(14, 3)), 1) << "the head moved three plus one cells";
}

TEST_F(SnakeMoves, GrowthStillPendingAppliesToTheNextSnakePlaced)
{
    MakeGame();
    // Set before the level is loaded: loading and placing must not clear it, so 9 becomes 11 and
    // the third move adds nothing.
    game->field.GrowPending = 2;
    place({"", "", "", "          S"});
    game->field.MoveSnake();
    game->field.MoveSnake();
    game->field.MoveSnake();
    EXPECT_EQ(game->field.snake.Count(), 11);
}

TEST_F(SnakeMoves, ABiteLeavesTheHeadsCodeOnTheBittenCell)
{
    MakeGame();
    place({"", "", "", "          S"});
    game->field.DrawSnake();
    game->field.snake.SetHeadDirection(dirLeft); // back into the neck
    // The move isn't refused. The head and the old neck now share (9,3), and the head's code must
    // be the one that shows.
    game->field.MoveSnake();
    EXPECT_EQ(int(at(9, 3)), 0) << "head moving left";
    EXPECT_EQ(PlayPixel(9, 3), SnakeTileColor(0));
}

TEST_F(SnakeMoves, TheCellTheTailLeavesBecomesFloorWhateverItHeld)
{
    MakeGame();
    dir.WriteLevel(1, {"", "", "", "  P       S"});
    game->field.LoadLevel(0);
    game->field.InitSnake();
    game->field.DrawSnake();
    game->field.MoveSnake();
    EXPECT_EQ(at(2, 3), CellEmpty);
    EXPECT_EQ(game->field.FoodLeft, 1) << "food under the first snake is counted but never eaten";
}

// A start cell near the left border leaves part of the snake off the field:
// those segments are neither coded nor drawn, and play goes on.
TEST_F(SnakeMoves, AStartNearTheLeftBorderKeepsEverythingOnTheField)
{
    MakeGame();
    place({"", "", "", "  S"});
    game->field.DrawSnake();
    EXPECT_EQ(int(at(2, 3)), 1);
    EXPECT_EQ(int(at(0, 3)), 8);
    // The tail starts off the field at 2 - 8 = -6, so twelve moves bring it to column 6.
    for (int i = 0; i < 12; ++i)
        game->field.MoveSnake();
    EXPECT_EQ(game->field.snake.Count(), 9);
    Segment tail;
    game->field.snake.Tail(tail);
    EXPECT_EQ(tail.X, 6);
    EXPECT_EQ(at(5, 3), CellEmpty);
    EXPECT_EQ(int(at(6, 3)), 4);
}

TEST_F(SnakeMoves, ATwoSegmentSnakeDrawsTailThenHead)
{
    MakeGame();
    place({"", "", "", "          S"});
    game->field.snake.Clear();
    // The tail goes in first; inserting the head at 0 then pushes it to index 1.
    game->field.snake.Insert(0, {6, 6, dirRight});
    game->field.snake.Insert(0, {7, 6, dirRight});
    game->field.DrawSnake();
    EXPECT_EQ(int(at(7, 6)), 1);
    EXPECT_EQ(int(at(6, 6)), 4);
}
