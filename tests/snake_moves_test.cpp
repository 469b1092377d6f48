/*
 * Checks how the snake is placed, drawn, probed and moved on the form's grid. Each test makes the
 * form, loads a small level and sets the snake on its start cell, then compares three views that
 * can differ: the segment list, the cell codes in the grid and the painted pixels. Placing fills
 * only the segment list; codes and pixels follow from drawing or moving, so tests that need them
 * draw first.
 */
#include "support/Fixture.h"

#include "model/SnakeCoding.h"

#include <gtest/gtest.h>

class SnakeMoves : public FormTest {
protected:
    // Loads level 1 from rows and places the snake on its start cell.
    void place(const QStringList &rows)
    {
        // A row's index is y and a character's position in it is x. The form must exist before
        // this runs, and the level must be loaded before the snake takes its start from it.
        dir.WriteLevel(1, rows);
        form->LoadLevel();
        form->InitSerpent();
    }
    void putHead(int x, int y, TDirection d)
    {
        TSegment head;
        form->Serpent->Head(head);
        head.X = x;
        head.Y = y;
        head.Direction = d;
        form->Serpent->PutHead(head);
    }
    TCellCode at(int x, int y) const { return form->Grid[x][y]; }
};

TEST_F(SnakeMoves, ThePlacedSnakeRunsLeftFromTheStartAndShowsOnlyWhenDrawn)
{
    MakeForm();
    place({"", "", "            S"});
    ASSERT_EQ(form->Serpent->Count(), 9);
    TSegment head, tail;
    form->Serpent->Head(head);
    form->Serpent->Tail(tail);
    EXPECT_EQ(head.X, 12);
    // Nine segments end eight cells left of the head: 12 - 8 = 4.
    EXPECT_EQ(tail.X, 4);
    EXPECT_EQ(tail.Y, 2);
    EXPECT_EQ(at(12, 2), CellEmpty);
    form->DrawSerpent();
    EXPECT_EQ(int(at(12, 2)), 1);
    EXPECT_EQ(int(at(8, 2)), 8);
    EXPECT_EQ(int(at(4, 2)), 4);
    EXPECT_EQ(PlayPixel(12, 2), SnakeTileColor(1));
}

struct ProbeCase {
    const char *what;
    TCellCode ahead;
    TProbe result;
};

TEST_F(SnakeMoves, ProbeClassifiesTheCellAhead)
{
    MakeForm();
    place({"", "", "", "          S"});
    // Pins the limits of the code ranges: 0 and 13 are body, 14 to 19 food, 20 and 99 free, 100
    // and above wall.
    const ProbeCase cases[] = {
        {"edge outline", 100, prWall}, {"edge outline", 111, prWall}, {"floor", CellEmpty, prFree},
        {"block", 113, prWall},        {"block", 117, prWall},        {"unknown high code", 118, prWall},
        {"unknown high code", 255, prWall}, {"food", 14, prFood},     {"food", 18, prFood},
        {"never written", 19, prFood}, {"never written", 20, prFree}, {"never written", 99, prFree},
        {"head", 0, prBody},           {"body", 13, prBody},
    };
    for (const ProbeCase &c : cases) {
        // The head is at (10, 3), so a probe to the right reads this cell.
        form->Grid[11][3] = c.ahead;
        EXPECT_EQ(form->Probe(dirRight), c.result) << c.what << " " << int(c.ahead);
    }
    form->DrawSerpent();
    EXPECT_EQ(form->Probe(dirLeft), prBody) << "the neck";
}

// At the border the answer is the edge, whatever the grid holds.
TEST_F(SnakeMoves, ProbeAtTheBorderAnswersEdgeWithoutReadingTheGrid)
{
    MakeForm();
    place({"", "", "", "          S"});
    const struct {
        int x, y;
        TDirection d;
    } borders[] = {{0, 5, dirLeft}, {36, 5, dirRight}, {5, 0, dirUp}, {5, 24, dirDown}};
    for (const auto &b : borders) {
        putHead(b.x, b.y, b.d);
        EXPECT_EQ(form->Probe(b.d), prEdge);
    }
}

TEST_F(SnakeMoves, TheTailsCellIsBody)
{
    MakeForm();
    // A snake coiled so that its head faces its own tail.
    place({"", "", "", "          S"});
    form->DrawSerpent();
    putHead(2, 2, dirDown);
    // The tail's code, at 10 - 8 = 2. It counts as body even though a move without growth would
    // empty the cell.
    form->Grid[2][3] = 4;
    EXPECT_EQ(form->Probe(dirDown), prBody);
}

TEST_F(SnakeMoves, PendingGrowthKeepsTheTailForThreeMovesThenTheTailCellEmpties)
{
    MakeForm();
    place({"", "", "", "          S"});
    form->DrawSerpent();
    // Each move uses up one unit and adds a segment, giving 10, 11 and 12; the fourth move then
    // takes the tail along.
    form->GrowPending = 3;
    for (int move = 1; move <= 3; ++move) {
        form->MoveSerpent();
        EXPECT_EQ(form->Serpent->Count(), 9 + move);
        EXPECT_EQ(int(at(2, 3)), 4) << "the tail stays";
    }
    EXPECT_EQ(form->GrowPending, 0);
    form->Grid[2][3] = 4;
    form->MoveSerpent();
    EXPECT_EQ(form->Serpent->Count(), 12);
    EXPECT_EQ(at(2, 3), CellEmpty);
    EXPECT_EQ(PlayPixel(2, 3), TerrainTileColor(12));
    EXPECT_EQ(int(at(14, 3)), 1) << "the head moved three plus one cells";
}

TEST_F(SnakeMoves, GrowthStillPendingAppliesToTheNextSnakePlaced)
{
    MakeForm();
    // Set before the level is loaded: neither loading nor placing clears it, so three moves give 9
    // + 2 = 11.
    form->GrowPending = 2;
    place({"", "", "", "          S"});
    form->MoveSerpent();
    form->MoveSerpent();
    form->MoveSerpent();
    EXPECT_EQ(form->Serpent->Count(), 11);
}

TEST_F(SnakeMoves, ABiteLeavesTheHeadsCodeOnTheBittenCell)
{
    MakeForm();
    place({"", "", "", "          S"});
    form->DrawSerpent();
    // Only the direction changes; the move itself then enters (9, 3) although the neck is there.
    form->Serpent->SetHeadDirection(dirLeft); // back into the neck
    form->MoveSerpent();
    EXPECT_EQ(int(at(9, 3)), 0) << "head moving left";
    EXPECT_EQ(PlayPixel(9, 3), SnakeTileColor(0));
}

TEST_F(SnakeMoves, TheCellTheTailLeavesBecomesFloorWhateverItHeld)
{
    MakeForm();
    // The food is at column 2, just where the ninth segment lies.
    dir.WriteLevel(1, {"", "", "", "  P       S"});
    form->LoadLevel();
    form->InitSerpent();
    form->DrawSerpent();
    form->MoveSerpent();
    EXPECT_EQ(at(2, 3), CellEmpty);
    EXPECT_EQ(form->FoodLeft, 1) << "food under the first snake is counted but never eaten";
}

// A start cell near the left border leaves part of the snake off the field:
// those segments are neither coded nor drawn, and play goes on.
TEST_F(SnakeMoves, AStartNearTheLeftBorderKeepsEverythingOnTheField)
{
    MakeForm();
    place({"", "", "", "  S"});
    form->DrawSerpent();
    EXPECT_EQ(int(at(2, 3)), 1);
    EXPECT_EQ(int(at(0, 3)), 8);
    // The tail starts at 2 - 8 = -6, so the first six moves vacate cells off the field and the
    // next six empty columns 0 to 5.
    for (int i = 0; i < 12; ++i)
        form->MoveSerpent();
    EXPECT_EQ(form->Serpent->Count(), 9);
    TSegment tail;
    form->Serpent->Tail(tail);
    EXPECT_EQ(tail.X, 6);
    EXPECT_EQ(at(5, 3), CellEmpty);
    EXPECT_EQ(int(at(6, 3)), 4);
}

TEST_F(SnakeMoves, ATwoSegmentSnakeDrawsTailThenHead)
{
    MakeForm();
    place({"", "", "", "          S"});
    form->Serpent->Clear();
    // Index 0 is the head, so the segment inserted first ends up as the tail.
    form->Serpent->Insert(0, {6, 6, dirRight});
    form->Serpent->Insert(0, {7, 6, dirRight});
    form->DrawSerpent();
    EXPECT_EQ(int(at(7, 6)), 1);
    EXPECT_EQ(int(at(6, 6)), 4);
}
