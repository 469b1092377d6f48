/*
 * Exercises the snake's segment list, with the head at index 0 and the tail at the last one. Tests
 * build a small snake, change it and compare what it hands back with literal segments, while a
 * long run of moves is checked against a plain vector given the same operations. Two tables each
 * feed one test body: the first maps segments to their codes, the second compares marks taken
 * before and after a change.
 */
#include "model/Snake.h"
#include "support/CoreGame.h"
#include "model/SnakeCoding.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {
bool same(const Segment &a, const Segment &b)
{
    return a.X == b.X && a.Y == b.Y && a.Direction == b.Direction;
}

// Builds a snake from its head position and the directions of each segment.
void fill(Snake &snake, std::initializer_list<Segment> segments)
{
    // Clearing first makes the result depend on the given list alone; appending at Count() keeps
    // its order, so its first entry is the head.
    snake.Clear();
    for (const Segment &s : segments)
        snake.Insert(snake.Count(), s);
}
} // namespace

TEST(SnakeList, SetCountAppendsZeroFilledSegmentsOnlyUpToN)
{
    Snake snake;
    snake.SetCount(9);
    ASSERT_EQ(snake.Count(), 9);
    for (const Segment &s : SegmentsOf(snake))
        EXPECT_TRUE(same(s, Segment{0, 0, dirLeft}));
    // A value unlike the zero fill goes into the last place, so a second SetCount(9) that reset
    // existing segments or appended more would show in the tail.
    snake.Put(8, {5, 6, dirUp});
    snake.SetCount(9);
    EXPECT_EQ(snake.Count(), 9);
    Segment tail;
    snake.Tail(tail);
    EXPECT_TRUE(same(tail, Segment{5, 6, dirUp}));
}

TEST(SnakeList, InsertAtHeadShiftsEveryIndexAndInsertAtCountAppends)
{
    Snake snake;
    fill(snake, {{1, 0, dirRight}, {0, 0, dirRight}});
    snake.Insert(0, {2, 0, dirRight});
    snake.Insert(snake.Count(), {-1, 0, dirRight});
    const auto all = SegmentsOf(snake);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].X, 2);
    EXPECT_EQ(all[1].X, 1);
    EXPECT_EQ(all[2].X, 0);
    EXPECT_EQ(all[3].X, -1);
    // The last index goes first: after Delete(0) only three segments would remain and index 3
    // would be out of range.
    snake.Delete(3);
    snake.Delete(0);
    EXPECT_EQ(snake.Count(), 2);
    Segment head;
    snake.Head(head);
    EXPECT_EQ(head.X, 1);
}

TEST(SnakeList, ReadsHandOutCopies)
{
    Snake snake;
    fill(snake, {{3, 4, dirDown}});
    Segment copy;
    snake.Get(0, copy);
    copy.X = 30;
    Segment again;
    snake.Get(0, again);
    EXPECT_EQ(again.X, 3);
    snake.PutHead(copy);
    snake.Head(again);
    EXPECT_EQ(again.X, 30);
}

TEST(SnakeList, SetHeadDirectionChangesOnlyTheHeadsDirection)
{
    Snake snake;
    fill(snake, {{5, 5, dirRight}, {4, 5, dirRight}, {3, 5, dirRight}});
    snake.SetHeadDirection(dirUp);
    const auto all = SegmentsOf(snake);
    EXPECT_TRUE(same(all[0], Segment{5, 5, dirUp}));
    EXPECT_TRUE(same(all[1], Segment{4, 5, dirRight}));
    EXPECT_TRUE(same(all[2], Segment{3, 5, dirRight}));
    EXPECT_EQ(snake.HeadDirection(), dirUp);
}

TEST(SnakeList, HeadAndTailOfAnEmptyListLeaveTheRecordAlone)
{
    Snake snake;
    // Nonzero values, so that even a zeroed segment written by Head or Tail would be noticed.
    Segment record{7, 8, dirDown};
    snake.Head(record);
    EXPECT_TRUE(same(record, Segment{7, 8, dirDown}));
    snake.Tail(record);
    EXPECT_TRUE(same(record, Segment{7, 8, dirDown}));
}

// A bad index is a programming error: it raises, and the list keeps its
// segments.
TEST(SnakeList, BadIndicesRaiseAndKeepTheSegments)
{
    Snake snake;
    fill(snake, {{1, 1, dirLeft}, {2, 1, dirLeft}});
    Segment s;
    EXPECT_THROW(snake.Get(2, s), PlatformError);
    EXPECT_THROW(snake.Get(-1, s), PlatformError);
    EXPECT_THROW(snake.Put(2, s), PlatformError);
    EXPECT_THROW(snake.Delete(2), PlatformError);
    EXPECT_THROW(snake.Delete(-1), PlatformError);
    // With two segments, Get, Put and Delete accept 0 and 1, but Insert also accepts 2, which
    // appends; 3 is the first index past its range.
    EXPECT_THROW(snake.Insert(3, s), PlatformError);
    EXPECT_THROW(snake.Insert(-1, s), PlatformError);
    ASSERT_EQ(snake.Count(), 2);
    EXPECT_TRUE(same(SegmentsOf(snake)[1], Segment{2, 1, dirLeft}));
    snake.Clear();
    EXPECT_EQ(snake.Count(), 0);
    EXPECT_THROW(snake.Delete(0), PlatformError);
}

TEST(Directions, OppositeTwiceGivesTheDirectionBack)
{
    for (Direction d : {dirLeft, dirRight, dirUp, dirDown, dirNone})
        EXPECT_EQ(OppositeDir[OppositeDir[d]], d);
    // A table mapping each direction to itself would pass the loop above, so pairs are pinned
    // here; right and down then follow from the round trip.
    EXPECT_EQ(OppositeDir[dirNone], dirNone);
    EXPECT_EQ(OppositeDir[dirLeft], dirRight);
    EXPECT_EQ(OppositeDir[dirUp], dirDown);
}

struct CodingCase {
    const char *what;
    std::vector<Segment> snake;
    std::vector<int> codes;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// CodingCase; failures then print the description.
void PrintTo(const CodingCase &c, std::ostream *out)
{
    *out << c.what;
}

// The case's description as a test name: "head just turned up" gives
// "HeadJustTurnedUp".
std::string TestNameOf(const CodingCase &c)
{
    // GoogleTest accepts only letters, digits and underscores in these names and needs them
    // unique, so descriptions differing only in punctuation would clash.
    std::string name;
    bool wordStarts = true;
    for (const char *at = c.what; *at != '\0'; ++at) {
        // std::isalnum and std::toupper are undefined for negative values other than EOF, which a
        // plain char can hold.
        const auto letter = static_cast<unsigned char>(*at);
        if (!std::isalnum(letter)) {
            wordStarts = true;
            continue;
        }
        name += wordStarts ? static_cast<char>(std::toupper(letter)) : *at;
        wordStarts = false;
    }
    return name;
}

class SnakeCoding : public ::testing::TestWithParam<CodingCase> {};

TEST_P(SnakeCoding, CodesEverySegmentFromTheDirectionsAlone)
{
    Snake snake;
    for (const Segment &s : GetParam().snake)
        snake.Insert(snake.Count(), s);
    std::vector<int> codes;
    for (int i = 0; i < snake.Count(); ++i)
        codes.push_back(SegmentCode(snake, i));
    EXPECT_EQ(codes, GetParam().codes) << GetParam().what;
}

// As the cases show, heads are 0 left, 1 right, 2 down, 3 up; tails moving right, left, up and
// down are 4 to 7; 8 is horizontal and 9 vertical. Corners 10 to 13 join right-down, left-down,
// right-up and left-up. In the second case (10,5) heads up while the piece behind it heads right,
// so it lies to the left: 13. A piece doubled back with both neighbours to the right takes the
// tail code 4.
INSTANTIATE_TEST_SUITE_P(
    Snakes, SnakeCoding,
    ::testing::Values(
        CodingCase{"the placed snake: head 1, seven straight pieces, tail 4",
                   {{10, 5, dirRight}, {9, 5, dirRight}, {8, 5, dirRight}, {7, 5, dirRight}, {6, 5, dirRight},
                    {5, 5, dirRight}, {4, 5, dirRight}, {3, 5, dirRight}, {2, 5, dirRight}},
                   {1, 8, 8, 8, 8, 8, 8, 8, 4}},
        CodingCase{"head just turned up after moving right",
                   {{10, 4, dirUp}, {10, 5, dirUp}, {9, 5, dirRight}, {8, 5, dirRight}},
                   {3, 13, 8, 4}},
        CodingCase{"moving left then down: joined right and down, a tail joined on its left",
                   {{3, 6, dirDown}, {3, 5, dirDown}, {4, 5, dirLeft}, {5, 5, dirLeft}},
                   {2, 10, 8, 5}},
        CodingCase{"vertical body, tails joined up and down",
                   {{1, 1, dirUp}, {1, 2, dirUp}, {1, 3, dirUp}},
                   {3, 9, 6}},
        CodingCase{"moving down then left: joined left and up", {{4, 6, dirLeft}, {5, 6, dirLeft}, {5, 5, dirDown}, {5, 4, dirDown}},
                   {0, 13, 9, 7}},
        CodingCase{"moving up then right: joined right and down", {{6, 4, dirRight}, {5, 4, dirRight}, {5, 5, dirUp}},
                   {1, 10, 6}},
        CodingCase{"moving up then left: joined left and down",
                   {{4, 4, dirLeft}, {5, 4, dirLeft}, {5, 5, dirUp}, {5, 6, dirUp}}, {0, 11, 9, 6}},
        CodingCase{"moving down then right: joined right and up",
                   {{6, 6, dirRight}, {5, 6, dirRight}, {5, 5, dirDown}}, {1, 12, 7}},
        CodingCase{"doubled back: both neighbours to the right, a tail joined right",
                   {{5, 5, dirRight}, {4, 5, dirRight}, {5, 5, dirLeft}, {6, 5, dirLeft}}, {1, 4, 8, 5}},
        CodingCase{"two segments: no body", {{5, 5, dirDown}, {5, 4, dirDown}}, {2, 7}}),
    [](const ::testing::TestParamInfo<CodingCase> &info) { return TestNameOf(info.param); });

// The segments lie in a ring that grows as the snake does: moves past its
// end and growth across it keep every segment in its place.
TEST(SnakeList, ManyMovesAndGrowthKeepEverySegmentInOrder)
{
    Snake snake;
    std::vector<Segment> expected;
    for (int i = 0; i < 5; ++i) {
        snake.Insert(snake.Count(), {i, 0, dirLeft});
        expected.push_back({i, 0, dirLeft});
    }
    for (int move = 1; move <= 300; ++move) {
        // The column differs for every move, so a misplaced segment can't pass for another,
        // although the row repeats every 25 moves.
        const Segment head{-move, move % 25, dirUp};
        snake.Insert(0, head);
        expected.insert(expected.begin(), head);
        if (move % 3 != 0) { // every third move keeps the tail
            snake.Delete(snake.Count() - 1);
            expected.pop_back();
        }
    }
    // Of the 300 moves 100 kept the tail, so the 5 segments are now 105; this insert makes 106 and
    // the delete 105 again.
    snake.Insert(7, {99, 1, dirDown}); // and inside the ring, after it wrapped
    expected.insert(expected.begin() + 7, {99, 1, dirDown});
    snake.Delete(2);
    expected.erase(expected.begin() + 2);
    const auto all = SegmentsOf(snake);
    ASSERT_EQ(all.size(), expected.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_TRUE(same(all[i], expected[i])) << "segment " << i;
}

struct MarkCase {
    const char *name;
    void (*change)(Snake &);
    // Compared only when otherChange is false, so the zeros in the other rows assert nothing.
    int64_t gainedAtHead, lostAtTail;
    bool otherChange;
};

void PrintTo(const MarkCase &c, std::ostream *out)
{
    *out << c.name;
}

class SnakeMarks : public ::testing::TestWithParam<MarkCase> {};

// Whoever keeps a picture of the snake learns from two marks what it
// gained at its head and lost at its tail, or that anything else changed.
TEST_P(SnakeMarks, TellWhatChangedAtTheEnds)
{
    Snake snake;
    fill(snake, {{5, 5, dirRight}, {4, 5, dirRight}, {3, 5, dirRight}, {2, 5, dirRight}});
    const SnakeMark before = snake.Mark();
    GetParam().change(snake);
    const SnakeMark after = snake.Mark();
    EXPECT_EQ(after.OtherChanges != before.OtherChanges, GetParam().otherChange);
    if (!GetParam().otherChange) {
        // Both serials count downwards: a plain move lowers each by 1, while a growing move lowers
        // HeadSerial alone because no tail was lost. Subtracting after from before gives positive
        // counts.
        EXPECT_EQ(before.HeadSerial - after.HeadSerial, GetParam().gainedAtHead);
        EXPECT_EQ(before.EndSerial - after.EndSerial, GetParam().lostAtTail);
    }
}

// Turning the head leaves the marks as they were, so their reader must look at the head's
// direction itself. Deleting the head or appending at the tail is an other change, because the
// serials express only gains at the head and losses at the tail.
INSTANTIATE_TEST_SUITE_P(
    Changes, SnakeMarks,
    ::testing::Values(MarkCase{"Nothing", [](Snake &) {}, 0, 0, false},
                      MarkCase{"AMove",
                               [](Snake &s) {
                                   s.Insert(0, {6, 5, dirRight});
                                   s.Delete(s.Count() - 1);
                               },
                               1, 1, false},
                      MarkCase{"AMoveThatGrows", [](Snake &s) { s.Insert(0, {6, 5, dirRight}); }, 1, 0, false},
                      MarkCase{"ATurnOfTheHead", [](Snake &s) { s.SetHeadDirection(dirUp); }, 0, 0, false},
                      MarkCase{"TheHeadPut", [](Snake &s) { s.PutHead({5, 6, dirRight}); }, 0, 0, true},
                      MarkCase{"ASegmentPut", [](Snake &s) { s.Put(2, {3, 5, dirUp}); }, 0, 0, true},
                      MarkCase{"AnInsertInside", [](Snake &s) { s.Insert(1, {4, 5, dirRight}); }, 0, 0, true},
                      MarkCase{"AnAppendAtTheTail", [](Snake &s) { s.Insert(s.Count(), {1, 5, dirRight}); }, 0, 0,
                               true},
                      MarkCase{"TheHeadDeleted", [](Snake &s) { s.Delete(0); }, 0, 0, true},
                      MarkCase{"Cleared", [](Snake &s) { s.Clear(); }, 0, 0, true},
                      MarkCase{"Lengthened", [](Snake &s) { s.SetCount(6); }, 0, 0, true}),
    [](const ::testing::TestParamInfo<MarkCase> &info) { return std::string(info.param.name); });
