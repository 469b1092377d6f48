/*
 * Pins the arithmetic behind bonuses, extra lives and level speed, then the way a running game
 * shows and applies it. The first half feeds tables of numbers to free functions, with no game
 * built. The second half builds a game for each test, calls its setters or its count-up, and reads
 * back both the stored values and the text on the screen.
 */
#include "game/Scoring.h"
#include "support/CoreGame.h"

#include <gtest/gtest.h>

TEST(FoodBonus, PaysForTheFoodEatenInTheAttempt)
{
    // From two food on the values follow 8n² + 2n - 15, so 10 gives 805; 0 and 1 are off that
    // curve.
    const int32_t expected[] = {0, 6, 21, 63, 121, 195, 285, 391, 513, 651, 805};
    for (int32_t n = 0; n <= 10; ++n)
        EXPECT_EQ(FoodBonus(n), expected[n]) << n << " food";
}

struct TimeBonusCase {
    int32_t t, b, m, bonus;
};

TEST(TimeBonus, RoundsTheFifthOfTheTimeLeftTimesTheLevelsDone)
{
    // With b at 1000 the time left is 11000 - t. The product is rounded last: 4321 with m = 3
    // gives 6679 * 3 / 5 = 4007.4, so 4007, where rounding the fifth first would give 4008.
    const TimeBonusCase cases[] = {
        {11000, 1000, 1, 0}, {11000, 1000, 7, 0},   {2345, 1000, 1, 1731}, {9999, 1000, 1, 200},
        {9999, 1000, 2, 400}, {4321, 1000, 3, 4007}, {9999, 1000, 18, 3604}, {8501, 1000, 18, 8996},
    };
    for (const TimeBonusCase &c : cases)
        EXPECT_EQ(TimeBonus(c.t, c.b, c.m), c.bonus) << c.t << " " << c.m;
}

struct ExtraLifeCase {
    int32_t before, after;
    bool life;
};

// Lives at 80000, 130000 and 150000 points: a score passed during a step,
// at most one life per step.
TEST(ExtraLives, AScorePassedDuringAStepGivesOneLife)
{
    // Reaching a score counts and starting on it does not, so 80000 pays only once across two
    // steps.
    const ExtraLifeCase cases[] = {
        {79999, 80001, true},   {80000, 80500, false},  {79000, 80000, true},   {70000, 79999, false},
        {79000, 135000, true},  {129999, 130000, true}, {140000, 150000, true}, {150000, 999999, false},
    };
    for (const ExtraLifeCase &c : cases)
        EXPECT_EQ(EarnsExtraLife(c.before, c.after), c.life) << c.before << " -> " << c.after;
}

struct SpeedCase {
    int32_t levelsDone, timeBase, interval;
};

// Each completed level gives 5 seconds less and a snake 5 ms faster, down to
// 15 seconds and 15 ms.
TEST(LevelSpeed, ClockStartAndIntervalFollowTheCompletedLevels)
{
    // 16 and 17 levels straddle the floor: 8000 gives 100 - 80 = 20, 8500 gives 15.
    const SpeedCase cases[] = {{0, 0, 100}, {1, 500, 95}, {10, 5000, 50}, {16, 8000, 20}, {17, 8500, 15}, {40, 8500, 15}};
    for (const SpeedCase &c : cases) {
        EXPECT_EQ(TimeBaseFor(c.levelsDone), c.timeBase) << c.levelsDone;
        EXPECT_EQ(IntervalFor(TimeBaseFor(c.levelsDone)), c.interval) << c.levelsDone;
    }
}

class PlayerState : public GameTest {};

TEST_F(PlayerState, TheClockLabelStopsAt9999WhileTheClockKeepsItsValue)
{
    Game &f = MakeGame();
    // The closing 42 shows that the label leaves the cap again.
    for (const auto &[value, shown] : {std::pair{9999, "9999"}, {10000, "9999"}, {12345, "9999"}, {42, "42"}}) {
        f.SetTime(value);
        EXPECT_EQ(f.GameTime, value);
        EXPECT_EQ(screen.time, QString::fromLatin1(shown));
    }
}

TEST_F(PlayerState, SettersShowPointsAndLivesInThePlayersLabels)
{
    Game &f = MakeGame();
    f.SetPoints(0, 1234);
    f.SetPoints(1, -5);
    f.SetLives(0, 3);
    f.SetLives(1, 5);
    EXPECT_EQ(screen.points[0], QStringLiteral("1234"));
    EXPECT_EQ(screen.points[1], QStringLiteral("-5"));
    EXPECT_EQ(screen.lives[0], QStringLiteral("3"));
    EXPECT_EQ(screen.lives[1], QStringLiteral("5"));
    EXPECT_EQ(f.GetPoints(0), 1234);
    EXPECT_EQ(f.GetLives(1), 5);
}

TEST_F(PlayerState, CountUpStepsGiveTheCurrentPlayerALifeWhenPassingAScore)
{
    Game &f = MakeGame();
    f.CurrentPlayer = 1;
    f.SetLives(1, 2);
    f.SetPoints(1, 79990);
    f.CountUpTo(80000);
    EXPECT_EQ(f.GetLives(1), 3);
    // Starts from the 80000 just reached, so no second life.
    f.CountUpTo(80100);
    EXPECT_EQ(f.GetLives(1), 3);
    f.CountUpTo(160000); // passes two scores in one step: one life
    EXPECT_EQ(f.GetLives(1), 4);
    EXPECT_EQ(f.GetLives(0), 0);
}
