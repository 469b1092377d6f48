// One step of play: what the snake does, what the player hears and how the
// points are counted up when an attempt ends.

#include "support/CoreGame.h"

#include <algorithm>

#include <string>
#include <utility>
#include <vector>

// Everything here is private to this file.
namespace {

// A table case prints as its name in test reports.
template <class Case>
    requires requires(const Case &c) { std::string(c.name); }
void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

std::vector<std::string> Strings(std::initializer_list<const char *> items)
{
    return {items.begin(), items.end()};
}

class GameTickTest : public GameTest {
protected:
    void Forget()
    {
        GameTest::Forget();
        pumps.clear();
    }

    // What the player could see at each pump from now on.
    struct PumpView {
        int32_t points;
        bool timerOn;
        bool ohnoHeard;
        Cell head;
        CellCode lastFoodCell; // Grid at column 11 of the start row
    };
    std::vector<PumpView> pumps;

    void WatchPumps()
    {
        system.onPump = [this] {
            const bool ohno = std::find(sound.played.begin(), sound.played.end(), "ohno sync") != sound.played.end();
            pumps.push_back({game->GetPoints(game->CurrentPlayer), screen.timerOn, ohno, Head(),
                             game->field.Grid[11][12]});
        };
    }

    // The pump views taken just before each pause of the given length.
    std::vector<PumpView> ViewsBeforePauses(const std::string &pause) const
    {
        std::vector<PumpView> views;
        size_t pump = 0;
        for (size_t i = 0; i < system.log.size(); ++i) {
            if (system.log[i] != "pump")
                continue;
            if (i + 1 < system.log.size() && system.log[i + 1] == pause && pump < pumps.size())
                views.push_back(pumps[pump]);
            ++pump;
        }
        return views;
    }
};

template <class Case>
class GameTickCases : public GameTickTest, public ::testing::WithParamInterface<Case> {};

// ---- One step from the start, on different fields ----

struct StepCase {
    const char *name;
    QStringList field;
    int key; // 0: none pressed
    std::vector<std::string> heard;
    Cell head;
    int32_t lives;
    int foodEaten;
    bool halted;
};

using GameTickOneStep = GameTickCases<StepCase>;

// Every step is heard: a move (even a halt), an eat instead of a move, a
// bite as a blocking "oh no" followed by the next level start.
TEST_P(GameTickOneStep, PlaysTheEffectOfWhatTheSnakeMeetsAndMovesAccordingly)
{
    const StepCase &c = GetParam();
    Game &f = StartGame(c.field);
    const int foodBefore = f.field.FoodLeft;
    const CellGrid gridBefore = f.field.Grid;
    if (c.key != 0)
        f.KeyDown(c.key);
    Step();

    EXPECT_EQ(sound.played, c.heard);
    EXPECT_EQ(Head(), c.head);
    EXPECT_EQ(f.GetLives(0), c.lives);
    EXPECT_EQ(foodBefore - f.field.FoodLeft, c.foodEaten);
    EXPECT_EQ(f.Mode, ModePlay);
    if (c.halted) {
        EXPECT_TRUE(f.field.Grid == gridBefore) << "a halted snake leaves the field as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(
    GameTick, GameTickOneStep,
    ::testing::Values(
        StepCase{"FreeFloor", StartRow({{10, 'S'}, {30, 'P'}}), 0, Strings({"move async"}), {11, 12}, 3, 0, false},
        StepCase{"WallAheadHalts", StartRow({{10, 'S'}, {11, '0'}, {30, 'P'}}), 0, Strings({"move async"}), {10, 12}, 3, 0,
                 true},
        StepCase{"FieldEdgeHalts", StartRow({{5, 'P'}, {36, 'S'}}), 0, Strings({"move async"}), {36, 12}, 3, 0, true},
        StepCase{"FoodAheadIsEaten", StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}), 0, Strings({"eat async"}), {11, 12}, 3, 1,
                 false},
        StepCase{"TurnOntoTheNeckBites", StartRow({{10, 'S'}, {30, 'P'}}), KeyLeft, Strings({"ohno sync", "power sync"}),
                 {10, 12}, 2, 0, false},
        StepCase{"TurnUpIsTakenAtOnce", StartRow({{10, 'S'}, {30, 'P'}}), KeyUp, Strings({"move async"}), {10, 11}, 3, 0,
                 false}),
    [](const auto &info) { return std::string(info.param.name); });

// A run of free steps plays one move sound per step and nothing else.
TEST_F(GameTickTest, EveryFreeStepPlaysOneMoveSound)
{
    StartGame(StartRow({{10, 'S'}, {30, 'P'}}));
    for (int i = 1; i <= 7; ++i) {
        Step();
        EXPECT_EQ(Head(), (Cell{10 + i, 12}));
    }
    EXPECT_EQ(sound.played, std::vector<std::string>(7, "move async"));
}

// ---- Turns ----

// A turn toward a wall is kept and taken at the first gap in the wall.
TEST_F(GameTickTest, TurnTowardAWallWaitsForTheFirstGap)
{
    QStringList field = RowsFrom(11, {Row({{5, '0'}, {6, '0'}, {7, '0'}, {8, '0'}, {9, '0'}, {10, '0'}, {11, '0'},
                                           {12, '0'}, {13, '0'}, {14, '0'}}),
                                      Row({{10, 'S'}, {30, 'P'}})});
    Game &f = StartGame(field);
    f.KeyDown(KeyUp);
    for (int x = 11; x <= 15; ++x) {
        Step();
        EXPECT_EQ(Head(), (Cell{x, 12})) << "still under the wall";
        EXPECT_EQ(f.PendingKey, KeyUp) << "the turn stays pending under the wall";
        EXPECT_EQ(system.Count("flush"), 0);
    }
    Step();
    EXPECT_EQ(Head(), (Cell{15, 11})) << "turned up at the first gap";
    EXPECT_EQ(f.PendingKey, 0);
    EXPECT_EQ(system.Count("flush"), 1) << "keys typed ahead are dropped once the turn is taken";
    Step();
    EXPECT_EQ(Head(), (Cell{15, 10})) << "the snake goes on upward";
    EXPECT_EQ(f.GetLives(0), 3);
}

// Turning back onto the neck bites it: the head is drawn on the neck cell.
TEST_F(GameTickTest, OppositeKeyBitesTheNeckAndShowsTheHeadThere)
{
    Game &f = StartGame(StartRow({{10, 'S'}, {30, 'P'}}));
    f.SetLives(0, 1); // the last life: the field stays as it was bitten
    f.KeyDown(KeyLeft);
    Step();

    EXPECT_EQ(sound.played, Strings({"ohno sync"}));
    EXPECT_EQ(f.GetLives(0), 0);
    EXPECT_EQ(Head(), (Cell{9, 12}));
    const CellCode code = f.field.Grid[9][12];
    EXPECT_LE(code, 3) << "a head code on the neck cell";
    EXPECT_EQ(PlayPixel(9, 12), SnakeTileColor(code)) << "the head is drawn there";
    EXPECT_EQ(f.Mode, 0) << "the last life lost ends the game";
}

struct KeysCase {
    const char *name;
    int first, second;
    Cell head;
};

using GameTickTwoKeys = GameTickCases<KeysCase>;

// Of two keys pressed between steps only the last one counts.
TEST_P(GameTickTwoKeys, OnlyTheLastKeyBeforeAStepApplies)
{
    const KeysCase &c = GetParam();
    Game &f = StartGame(StartRow({{10, 'S'}, {30, 'P'}}));
    f.KeyDown(c.first);
    f.KeyDown(c.second);
    Step();
    EXPECT_EQ(Head(), c.head);
    EXPECT_EQ(f.GetLives(0), 3) << "the first key never took effect";
    EXPECT_EQ(f.PendingKey, 0);
    Step();
    EXPECT_EQ(Head(), (Cell{2 * c.head.x - 10, 2 * c.head.y - 12})) << "the first key is not applied later";
}

INSTANTIATE_TEST_SUITE_P(GameTick, GameTickTwoKeys,
                         ::testing::Values(KeysCase{"UpThenDown", KeyUp, KeyDown, {10, 13}},
                                           KeysCase{"DownThenUp", KeyDown, KeyUp, {10, 11}},
                                           KeysCase{"BiteThenUp", KeyLeft, KeyUp, {10, 11}},
                                           KeysCase{"UpThenStraightOn", KeyUp, KeyRight, {11, 12}}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- The clock ----

struct ClockCase {
    const char *name;
    int32_t clock;
    bool eats;
};

using GameTickTimeOut = GameTickCases<ClockCase>;

// The clock may read 9999 at most: one hundredth later the life is lost,
// even with food right ahead, and nothing is eaten.
TEST_P(GameTickTimeOut, AClockPast9999LosesTheLifeInsteadOfEating)
{
    const ClockCase &c = GetParam();
    Game &f = StartGame(StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}));
    f.SetLives(0, 1); // the last life: the field is not reloaded
    const auto growthBefore = f.field.GrowPending;
    TickAtClock(c.clock);

    EXPECT_EQ(f.GameTime, c.clock);
    if (c.eats) {
        EXPECT_EQ(sound.played, Strings({"eat async"}));
        EXPECT_EQ(f.field.FoodLeft, 1);
        EXPECT_EQ(f.GetLives(0), 1);
        EXPECT_EQ(Head(), (Cell{11, 12}));
        EXPECT_EQ(f.Mode, ModePlay);
    } else {
        EXPECT_EQ(sound.played, Strings({"ohno sync"}));
        EXPECT_EQ(f.field.FoodLeft, 2);
        EXPECT_EQ(f.field.Grid[11][12], f.field.Level + 13) << "the food ahead is still there";
        EXPECT_EQ(Head(), (Cell{10, 12}));
        EXPECT_EQ(f.field.GrowPending, growthBefore);
        EXPECT_EQ(f.GetLives(0), 0);
        EXPECT_EQ(f.GetPoints(0), 0) << "no food eaten, no bonus";
        EXPECT_EQ(system.Count("sleep 300"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(GameTick, GameTickTimeOut,
                         ::testing::Values(ClockCase{"At9999TheFoodIsEaten", 9999, true},
                                           ClockCase{"At10000TheLifeIsLost", 10000, false},
                                           ClockCase{"LongAfter", 25000, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- Escape held ----

struct EscapeCase {
    const char *name;
    int32_t clock;
};

using GameTickEscapeHeld = GameTickCases<EscapeCase>;

// While Escape is held a step only reads the clock: no move, no turn, no
// sound, and not even a life lost to the clock.
TEST_P(GameTickEscapeHeld, NothingMovesWhileEscapeIsHeld)
{
    const EscapeCase &c = GetParam();
    Game &f = StartGame(StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}));
    const CellGrid gridBefore = f.field.Grid;
    f.KeyDown(KeyUp);
    system.keysDown.insert(KeyEscape);
    TickAtClock(c.clock);

    EXPECT_EQ(f.GameTime, c.clock);
    EXPECT_EQ(Head(), (Cell{10, 12}));
    EXPECT_TRUE(f.field.Grid == gridBefore);
    EXPECT_TRUE(sound.played.empty());
    EXPECT_EQ(system.log, Strings({"pump"}));
    EXPECT_EQ(f.PendingKey, KeyUp) << "the turn is still to come";
    EXPECT_EQ(f.GetLives(0), 3);
    EXPECT_EQ(f.field.FoodLeft, 2);
    EXPECT_EQ(f.Mode, ModePlay);
}

INSTANTIATE_TEST_SUITE_P(GameTick, GameTickEscapeHeld,
                         ::testing::Values(EscapeCase{"InTime", 500}, EscapeCase{"PastTheTimeLimit", 10500}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- Food count-up after a life lost ----

struct FoodCase {
    const char *name;
    int eaten;
    std::vector<int32_t> steps; // the points shown at each pause
};

using GameTickFoodCountUp = GameTickCases<FoodCase>;

// The food eaten in the lost attempt is counted up one food at a time, with
// a pause of 300 ms each, after the "oh no" and with the game stopped.
TEST_P(GameTickFoodCountUp, CountsTheFoodOfTheLostAttemptWithAPauseEach)
{
    const FoodCase &c = GetParam();
    Game &f = StartGame(StartRow({{10, 'S'}, {11, 'P'}, {12, 'P'}, {13, 'P'}, {30, 'P'}}));
    for (int i = 0; i < c.eaten; ++i)
        Step();
    ASSERT_EQ(sound.Count("eat async"), c.eaten);
    Forget();
    WatchPumps();
    f.KeyDown(KeyLeft); // bites the neck
    Step();

    EXPECT_EQ(f.GetLives(0), 2);
    EXPECT_EQ(system.Count("sleep 300"), c.eaten);
    const auto views = ViewsBeforePauses("sleep 300");
    std::vector<int32_t> shown;
    for (const PumpView &view : views) {
        shown.push_back(view.points);
        EXPECT_TRUE(view.ohnoHeard) << "the count-up follows the \"oh no\"";
        EXPECT_FALSE(view.timerOn) << "the game is stopped during the count-up";
    }
    EXPECT_EQ(shown, c.steps);
    EXPECT_EQ(f.GetPoints(0), c.steps.empty() ? 0 : c.steps.back());
    EXPECT_EQ(screen.points[0], QString::number(f.GetPoints(0)));
    EXPECT_EQ(system.TotalSleep(), 300 * c.eaten + 1200) << "count-up pauses, then the countdown";
}

INSTANTIATE_TEST_SUITE_P(GameTick, GameTickFoodCountUp,
                         ::testing::Values(FoodCase{"NoFood", 0, {}}, FoodCase{"OneFood", 1, {6}},
                                           FoodCase{"TwoFood", 2, {6, 21}}, FoodCase{"ThreeFood", 3, {6, 21, 63}}),
                         [](const auto &info) { return std::string(info.param.name); });

struct ExtraLifeCase {
    const char *name;
    int32_t pointsBefore;
    int eaten;
    int32_t livesAfter; // of 3, one lost
};

using GameTickExtraLife = GameTickCases<ExtraLifeCase>;

// Reaching 80000, 130000 or 150000 points during a count-up gives a life.
TEST_P(GameTickExtraLife, ReachingAnExtraLifeScoreDuringTheFoodCountUpGivesALife)
{
    const ExtraLifeCase &c = GetParam();
    Game &f = StartGame(StartRow({{10, 'S'}, {11, 'P'}, {12, 'P'}, {13, 'P'}, {30, 'P'}}));
    for (int i = 0; i < c.eaten; ++i)
        Step();
    f.SetPoints(0, c.pointsBefore);
    f.KeyDown(KeyLeft);
    Step();
    EXPECT_EQ(f.GetLives(0), c.livesAfter);
    EXPECT_EQ(screen.lives[0], QString::number(c.livesAfter));
}

INSTANTIATE_TEST_SUITE_P(GameTick, GameTickExtraLife,
                         ::testing::Values(ExtraLifeCase{"JustShortOf80000", 79993, 1, 2},
                                           ExtraLifeCase{"Exactly80000", 79994, 1, 3},
                                           ExtraLifeCase{"Past80000", 79995, 1, 3},
                                           ExtraLifeCase{"Already80000", 80000, 1, 2},
                                           ExtraLifeCase{"Past130000OnTheSecondFood", 129990, 3, 3},
                                           ExtraLifeCase{"Past150000", 149990, 2, 3},
                                           ExtraLifeCase{"BeyondTheLastScore", 150000, 3, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- Level completed ----

struct LevelCase {
    const char *name;
    int32_t levelsDone;
    int32_t clock;
    int32_t pointsBefore;
    std::vector<int32_t> pauses; // the points shown at each pause
    int countUpSteps;
    int32_t livesAfter;
};

using GameTickLevelCompleted = GameTickCases<LevelCase>;

// Eating the last food counts the time left up into points, pausing at every
// multiple of 500, then the same player goes on to the next level.
TEST_P(GameTickLevelCompleted, CountsTheTimeLeftThenStartsTheNextLevelForTheSamePlayer)
{
    const LevelCase &c = GetParam();
    Game &f = StartGame(StartRow({{10, 'S'}, {11, 'P'}}), 2);
    if (c.levelsDone != 0) {
        f.SetLevelsDone(0, c.levelsDone);
        f.StartLevel();
    }
    f.SetPoints(0, c.pointsBefore);
    Forget();
    WatchPumps();
    TickAtClock(c.clock);

    EXPECT_EQ(sound.played, Strings({"eat async", "power sync"}));
    EXPECT_EQ(system.Count("sleep 300"), static_cast<int>(c.pauses.size()));
    std::vector<int32_t> shown;
    for (const PumpView &view : ViewsBeforePauses("sleep 300")) {
        shown.push_back(view.points);
        EXPECT_FALSE(view.timerOn) << "the game is stopped during the count-up";
    }
    EXPECT_EQ(shown, c.pauses);
    // The step's own pump, one per count-up step, nine in the countdown.
    EXPECT_EQ(system.Count("pump"), 1 + c.countUpSteps + 9);
    EXPECT_EQ(f.GetPoints(0), c.pauses.back());
    EXPECT_EQ(f.GetLives(0), c.livesAfter);

    EXPECT_EQ(f.CurrentPlayer, 0) << "the same player plays on";
    EXPECT_EQ(f.GetLevelsDone(0), c.levelsDone + 1);
    EXPECT_EQ(f.GetLevelsDone(1), 0);
    EXPECT_EQ(f.GetPoints(1), 0);
    EXPECT_EQ(f.GetLives(1), 3);
    EXPECT_EQ(f.field.Level, (c.levelsDone + 1) % 5 + 1);
    EXPECT_EQ(f.field.FoodLeft, 1) << "the next level comes with its food";
    EXPECT_EQ(screen.interval, 100 - 5 * (c.levelsDone + 1));
    EXPECT_TRUE(screen.timerOn);
    EXPECT_EQ(Head(), (Cell{10, 12}));
}

INSTANTIATE_TEST_SUITE_P(
    GameTick, GameTickLevelCompleted,
    ::testing::Values(LevelCase{"FirstLevelAt9999", 0, 9999, 0, {0, 100, 200}, 1002, 3},
                      LevelCase{"ThirdLevelAt6000", 2, 6000, 0,
                                {0, 300, 600, 900, 1200, 1500, 1800, 2100, 2400, 2700, 3000}, 5001, 3},
                      LevelCase{"Reaching80000GivesALife", 0, 9999, 79900, {79900, 80000, 80100}, 1002, 4}),
    [](const auto &info) { return std::string(info.param.name); });

// The last food is eaten like any other: the snake is seen on it while the
// time is counted up.
// Eating the last food ends the level at once: the old snake never enters
// that cell, and the growth it earned goes to the next level's snake.
TEST_F(GameTickTest, TheLastFoodEndsTheLevelBeforeTheSnakeEntersIt)
{
    Game &f = StartGame(StartRow({{10, 'S'}, {11, 'P'}}));
    WatchPumps();
    TickAtClock(9000);
    const auto views = ViewsBeforePauses("sleep 300");
    ASSERT_FALSE(views.empty());
    EXPECT_EQ(views.front().head, (Cell{10, 12}));
    EXPECT_EQ(int(views.front().lastFoodCell), 14) << "the food stays in its cell during the count-up";
    EXPECT_EQ(f.GetLevelsDone(0), 1);
    EXPECT_EQ(f.field.snake.Count(), 9);
    EXPECT_EQ(f.field.GrowPending, 3);
}

// ---- Growth ----

struct GrowthCase {
    const char *name;
    enum { LifeLostToTheClock, LifeLostToABite, GameAbandoned } end;
    std::vector<int> lengths; // after each of three steps in the next attempt
};

using GameTickGrowth = GameTickCases<GrowthCase>;

// Growth still owed when an attempt ends is kept for the next attempt, even
// in the next game.
TEST_P(GameTickGrowth, GrowthOwedCarriesOverToTheNextAttempt)
{
    const GrowthCase &c = GetParam();
    Game &f = StartGame(StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}));
    Step(); // eats: three moves keep the tail, this one included
    ASSERT_EQ(f.field.snake.Count(), 10);
    switch (c.end) {
    case GrowthCase::LifeLostToTheClock: TickAtClock(12000); break;
    case GrowthCase::LifeLostToABite:
        f.KeyDown(KeyLeft);
        Step();
        break;
    case GrowthCase::GameAbandoned:
        f.KeyDown(KeyEscape);
        f.NewGame();
        break;
    }
    ASSERT_EQ(f.field.snake.Count(), 9) << "every attempt starts with 9 segments";
    f.KeyDown(KeyUp); // away from the food, onto bare floor
    std::vector<int> lengths;
    for (int i = 0; i < 3; ++i) {
        Step();
        lengths.push_back(f.field.snake.Count());
    }
    EXPECT_EQ(lengths, c.lengths);
}

INSTANTIATE_TEST_SUITE_P(GameTick, GameTickGrowth,
                         ::testing::Values(GrowthCase{"LifeLostToTheClock", GrowthCase::LifeLostToTheClock, {10, 11, 11}},
                                           GrowthCase{"BiteMoveUsesOne", GrowthCase::LifeLostToABite, {10, 10, 10}},
                                           GrowthCase{"NextGame", GrowthCase::GameAbandoned, {10, 11, 11}}),
                         [](const auto &info) { return std::string(info.param.name); });

// A long run of food eaten on every move (a level holds up to 255 foods)
// piles up more growth than a byte holds; none of it is lost: the snake
// grows on every move after the run until all of it is paid.
TEST_F(GameTickTest, GrowthOwedAfterALongRunOfFoodIsNeverLost)
{
    // Rows 12 to 16 full of food from column 11 to 35, walked as a
    // serpentine, then five cells of row 17: 130 foods in a row. One food
    // apart keeps the level going.
    QStringList field = RowsFrom(12, {});
    for (int y = 12; y <= 17; ++y) {
        QString row(FieldWidth, QLatin1Char(' '));
        const int from = y == 17 ? 31 : 11;
        for (int x = from; x <= 35; ++x)
            row[x] = QLatin1Char('P');
        field << row;
    }
    field[12][10] = QLatin1Char('S');
    field[0] = Row({{0, 'P'}});
    constexpr int FoodsInARow = 130;
    constexpr int StartLength = 9;
    Game &f = StartGame(field);

    // Rightward on rows 12, 14 and 16, leftward on the others, one row down
    // at each end of a row.
    const auto nextKey = [](Cell head, int heading) {
        const bool rightward = head.y % 2 == 0;
        if ((rightward && head.x == 35) || (!rightward && head.x == 11 && head.y < 17))
            return KeyDown;
        return heading == KeyDown ? (rightward ? KeyRight : KeyLeft) : heading;
    };
    int heading = KeyRight;
    for (int eaten = 1; eaten <= FoodsInARow; ++eaten) {
        heading = nextKey(Head(), heading);
        f.KeyDown(heading);
        Step();
        ASSERT_EQ(f.field.snake.Count(), StartLength + eaten) << "food " << eaten << " at " << Head();
    }
    ASSERT_EQ(Head(), (Cell{31, 17}));
    for (int bare = 1; bare <= 20; ++bare) {
        Step();
        ASSERT_EQ(Head(), (Cell{31 - bare, 17})) << "on bare floor";
        EXPECT_EQ(f.field.snake.Count(), StartLength + FoodsInARow + bare) << bare << " moves after the run";
    }
}

} // namespace
