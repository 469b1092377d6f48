// What a step of the snake writes into the grid: exactly the cells whose
// code changes, and never a grid that differs from the whole snake coded
// again, however long the snake, wherever it turns, grows or bites itself.
#include "model/Playfield.h"
#include "model/SnakeCoding.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {
using Cell = std::pair<int, int>;

// A bare floor and a snake laid along a path of cells, the tail on the
// first cell and the head on the last, heading on to `ahead`.
class SnakeStep : public ::testing::Test {
protected:
    void SetUp() override
    {
        field.Level = 1;
        for (auto &column : field.Grid)
            column.fill(CellEmpty);
        field.OnCellChanged = [this](int32_t x, int32_t y) { reported.insert({x, y}); };
    }

    void layAlong(const std::vector<Cell> &path, Direction ahead)
    {
        const int length = static_cast<int>(path.size());
        field.snake.Clear();
        field.snake.SetCount(length);
        for (int i = 0; i < length; ++i) {
            const Cell at = path[length - 1 - i];
            const Direction towardHead = i == 0 ? ahead : directionFrom(at, path[length - i]);
            field.snake.Put(i, Segment{at.first, at.second, towardHead});
        }
        field.DrawSnake();
        reported.clear();
    }

    // The step as the game's tick runs it: the move, then the snake drawn.
    // The cells reported during it, and the cells whose code changed.
    std::pair<std::set<Cell>, std::set<Cell>> step()
    {
        const CellGrid before = field.Grid;
        reported.clear();
        field.MoveSnake();
        field.DrawSnake();
        std::set<Cell> changed;
        for (int x = 0; x < FieldWidth; ++x) {
            for (int y = 0; y < FieldHeight; ++y) {
                if (field.Grid[x][y] != before[x][y])
                    changed.insert({x, y});
            }
        }
        return {reported, changed};
    }

    static Direction directionFrom(Cell from, Cell to)
    {
        if (to.first != from.first)
            return to.first < from.first ? dirLeft : dirRight;
        return to.second < from.second ? dirUp : dirDown;
    }

    Playfield field;
    std::set<Cell> reported;
};

// A path over the field row after row, to the right on even rows and back
// on odd ones, from column 1 to 35 and row 1 down: long snakes fit.
std::vector<Cell> winding(int length)
{
    std::vector<Cell> path;
    for (int row = 1; static_cast<int>(path.size()) < length; ++row) {
        for (int k = 0; k < 35 && static_cast<int>(path.size()) < length; ++k)
            path.push_back({row % 2 ? 1 + k : 35 - k, row});
    }
    return path;
}

std::vector<Cell> straight(int length, int row)
{
    std::vector<Cell> path;
    for (int x = 1; x <= length; ++x)
        path.push_back({x, row});
    return path;
}

// What the grid must hold: the floor, and every segment coded by the coding
// rule, the body first, then the tail, then the head, so that the later
// segment shows where two share a cell.
CellGrid wholeCoding(const Snake &snake)
{
    CellGrid expected;
    for (auto &column : expected)
        column.fill(CellEmpty);
    const int last = snake.Count() - 1;
    std::vector<int> order;
    for (int b = 1; b < last; ++b)
        order.push_back(b);
    if (last > 0)
        order.push_back(last);
    order.push_back(0);
    for (const int i : order) {
        Segment segment;
        snake.Get(i, segment);
        if (OnField(segment.X, segment.Y))
            expected[segment.X][segment.Y] = SegmentCode(snake, i);
    }
    return expected;
}

std::string differences(const CellGrid &grid, const CellGrid &expected)
{
    std::string found;
    for (int x = 0; x < FieldWidth; ++x) {
        for (int y = 0; y < FieldHeight; ++y) {
            if (grid[x][y] != expected[x][y])
                found += " (" + std::to_string(x) + "," + std::to_string(y) + ") holds " + std::to_string(grid[x][y])
                         + " for " + std::to_string(expected[x][y]) + ";";
        }
    }
    return found;
}

struct StepCase {
    const char *name;
    std::vector<Cell> path;
    Direction ahead;
    uint8_t growth;
};

void PrintTo(const StepCase &c, std::ostream *out)
{
    *out << c.name;
}
} // namespace

class SnakeStepReports : public SnakeStep, public ::testing::WithParamInterface<StepCase> {};

TEST_P(SnakeStepReports, OnlyTheCellsWhoseCodeChanged)
{
    const StepCase &c = GetParam();
    layAlong(c.path, c.ahead);
    field.GrowPending = c.growth;
    const auto [cellsReported, cellsChanged] = step();
    EXPECT_EQ(cellsReported, cellsChanged);
    EXPECT_FALSE(cellsChanged.empty());
    EXPECT_EQ(differences(field.Grid, wholeCoding(field.snake)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SnakeStepReports,
    ::testing::Values(StepCase{"NineStraight", straight(9, 5), dirRight, 0},
                      StepCase{"NineTurningUp", straight(9, 5), dirUp, 0},
                      StepCase{"NineGrowing", straight(9, 5), dirDown, 1},
                      StepCase{"TwoHundredWinding", winding(200), dirDown, 0},
                      StepCase{"FiveHundredWindingGrowing", winding(500), dirRight, 2},
                      StepCase{"FourInASquareIntoTheCellTheTailLeaves", {{5, 6}, {4, 6}, {4, 5}, {5, 5}}, dirDown, 0}),
    [](const ::testing::TestParamInfo<StepCase> &info) { return std::string(info.param.name); });

// A long walk that turns, grows and now and then bites itself: after every
// step the grid equals the whole snake coded again, and every cell whose
// code changed was reported.
TEST_F(SnakeStep, AfterManyMovesTheGridHoldsTheWholeSnakeCodedAgain)
{
    layAlong(straight(9, 12), dirRight);
    std::mt19937 random(17);
    int bites = 0;
    for (int move = 1; move <= 3000; ++move) {
        SCOPED_TRACE("move " + std::to_string(move));
        std::vector<Direction> free, body;
        for (const Direction d : {dirLeft, dirRight, dirUp, dirDown}) {
            const ProbeResult ahead = field.Probe(d);
            if (ahead == prFree)
                free.push_back(d);
            else if (ahead == prBody)
                body.push_back(d);
        }
        const bool bite = free.empty() || (!body.empty() && random() % 40 == 0);
        const std::vector<Direction> &choice = bite ? body : free;
        ASSERT_FALSE(choice.empty());
        bites += bite;
        field.snake.SetHeadDirection(choice[random() % choice.size()]);
        if (field.snake.Count() < 80 && random() % 12 == 0)
            field.GrowPending += 3;

        const auto [cellsReported, cellsChanged] = step();
        for (const Cell &cell : cellsChanged)
            EXPECT_TRUE(cellsReported.count(cell)) << cell.first << "," << cell.second << " changed unreported";
        const std::string wrong = differences(field.Grid, wholeCoding(field.snake));
        ASSERT_EQ(wrong, "");
    }
    EXPECT_GT(bites, 10) << "the walk also crossed itself";
}

// Halted in front of a wall, the step draws the snake without moving it:
// nothing changes and nothing is reported.
TEST_F(SnakeStep, ASnakeThatDoesNotMoveReportsNothing)
{
    layAlong(winding(120), dirDown);
    field.DrawSnake();
    field.DrawSnake();
    EXPECT_TRUE(reported.empty());
}

// The snake placed again or changed otherwise than by a move gets the whole
// snake written and reported again.
TEST_F(SnakeStep, TheWholeSnakeIsWrittenAgainAfterAnythingButAMove)
{
    layAlong(straight(9, 5), dirRight);
    field.Grid[4][5] = CellEmpty; // written under the snake by hand
    Segment tail;
    field.snake.Tail(tail);
    field.snake.Put(field.snake.Count() - 1, tail);
    field.DrawSnake();
    EXPECT_EQ(reported.size(), 9u);
    EXPECT_EQ(differences(field.Grid, wholeCoding(field.snake)), "");
}
