// The start of a level: the field and snake, the clock and the speed for the
// player's progress, and the countdown before the snake moves.

#include "support/CoreGame.h"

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

// What the countdown logs: three texts, each shown, then the name blinks.
std::vector<std::string> CountdownLog()
{
    std::vector<std::string> log;
    for (int text = 0; text < 3; ++text)
        log.insert(log.end(), {"pump", "pump", "sleep 200", "pump", "sleep 200"});
    return log;
}

class LevelStartTest : public GameTest {
protected:
    Game &Open(int players = 1, const QStringList &field = StartRow({{10, 'S'}, {11, 'P'}, {20, 'P'}, {25, 'P'}}))
    {
        return GameTest::Open(field, players);
    }
};

template <class Case>
class LevelStartCases : public LevelStartTest, public ::testing::WithParamInterface<Case> {};

// ---- Clock and speed ----

struct ProgressCase {
    const char *name;
    int32_t levelsDone;
    int32_t clockStart;
    int interval;
    int32_t level;
};

using LevelStartProgress = LevelStartCases<ProgressCase>;

// Each completed level takes 5 s off the time and makes the snake faster,
// down to a floor; the levels come round in turn. The clock starts once the
// countdown is over.
TEST_P(LevelStartProgress, CompletedLevelsSetTheClockStartTheSpeedAndTheLevel)
{
    const ProgressCase &c = GetParam();
    Game &f = Open();
    f.NewGame();
    if (c.levelsDone != 0) {
        f.SetLevelsDone(0, c.levelsDone);
        f.StartLevel();
    }

    EXPECT_EQ(f.TimeBase, c.clockStart);
    EXPECT_EQ(f.GameTime, c.clockStart);
    EXPECT_EQ(screen.time, QString::number(c.clockStart));
    EXPECT_EQ(screen.interval, c.interval);
    EXPECT_TRUE(screen.timerOn);
    EXPECT_EQ(f.field.Level, c.level);
    EXPECT_EQ(f.field.Grid[20][12], c.level + 13) << "the food of that level";
    EXPECT_EQ(f.field.FoodLeft, 3);
    EXPECT_EQ(Head(), (Cell{10, 12}));
    EXPECT_EQ(f.field.snake.Count(), 9);

    f.OnTimer(); // at once: the countdown did not count
    EXPECT_EQ(f.GameTime, c.clockStart);
    system.now += 1000;
    f.KeyDown(KeyUp);
    f.OnTimer();
    EXPECT_EQ(f.GameTime, c.clockStart + 100);
    EXPECT_EQ(screen.time, QString::number(c.clockStart + 100));
}

INSTANTIATE_TEST_SUITE_P(LevelStart, LevelStartProgress,
                         ::testing::Values(ProgressCase{"NoneDone", 0, 0, 100, 1},
                                           ProgressCase{"OneDone", 1, 500, 95, 2},
                                           ProgressCase{"SixteenDone", 16, 8000, 20, 2},
                                           ProgressCase{"SeventeenDone", 17, 8500, 15, 3},
                                           ProgressCase{"ThirtyDone", 30, 8500, 15, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

// In a two-player game each player comes back to their own level and speed.
TEST_F(LevelStartTest, EachPlayerResumesAtTheirOwnLevel)
{
    Game &f = Open(2);
    f.NewGame();
    f.SetLevelsDone(0, 3);
    RunOutOfTime();
    ASSERT_EQ(f.CurrentPlayer, 1);
    EXPECT_EQ(f.field.Level, 1);
    EXPECT_EQ(f.TimeBase, 0);
    EXPECT_EQ(screen.interval, 100);
    RunOutOfTime();
    ASSERT_EQ(f.CurrentPlayer, 0);
    EXPECT_EQ(f.field.Level, 4);
    EXPECT_EQ(f.TimeBase, 1500);
    EXPECT_EQ(screen.time, QStringLiteral("1500"));
    EXPECT_EQ(screen.interval, 85);
}

// A life lost restarts the whole level: all its food is back.
TEST_F(LevelStartTest, ALifeLostBringsBackAllTheFood)
{
    Game &f = Open();
    f.NewGame();
    Step();
    ASSERT_EQ(f.field.FoodLeft, 2);
    RunOutOfTime();
    EXPECT_EQ(f.field.FoodLeft, 3);
    EXPECT_EQ(f.field.FoodTotal, 3);
    EXPECT_EQ(f.field.Grid[11][12], f.field.Level + 13);
    EXPECT_EQ(Head(), (Cell{10, 12}));
    EXPECT_EQ(f.field.snake.Count(), 9);
}

// ---- The countdown ----

struct CountdownCase {
    const char *name;
    int player;
};

using LevelStartCountdown = LevelStartCases<CountdownCase>;

// "power" plays to its end, then three texts each blink the name of the
// player about to play, 400 ms a text; the snake shows in that player's
// colours.
TEST_P(LevelStartCountdown, PowerThenThreeBlinksOfThePlayersNameInTheirColours)
{
    const CountdownCase &c = GetParam();
    Game &f = Open(2);
    struct View {
        bool name1Hidden, name2Hidden;
        std::string lastSound;
    };
    std::vector<View> views;
    system.onPump = [&] {
        views.push_back({screen.nameHidden[0], screen.nameHidden[1], sound.played.empty() ? "" : sound.played.back()});
    };
    f.NewGame();
    if (c.player == 1) {
        Forget();
        views.clear();
        RunOutOfTime();
        ASSERT_EQ(f.CurrentPlayer, 1);
    }

    const std::vector<std::string> countdown = CountdownLog();
    ASSERT_GE(system.log.size(), countdown.size());
    EXPECT_EQ(std::vector<std::string>(system.log.end() - countdown.size(), system.log.end()), countdown);
    EXPECT_EQ(system.TotalSleep(), 1200);
    EXPECT_EQ(sound.Count("power sync"), 1);
    EXPECT_EQ(sound.played.back(), "power sync");

    ASSERT_GE(views.size(), 9u);
    const std::vector<View> countdownViews(views.end() - 9, views.end());
    std::vector<int> ownHidden, otherHidden;
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(countdownViews[i].lastSound, "power sync") << "the countdown follows the power sound";
        const bool own = c.player == 0 ? countdownViews[i].name1Hidden : countdownViews[i].name2Hidden;
        const bool other = c.player == 0 ? countdownViews[i].name2Hidden : countdownViews[i].name1Hidden;
        if (own)
            ownHidden.push_back(i);
        if (other)
            otherHidden.push_back(i);
    }
    EXPECT_EQ(ownHidden, (std::vector<int>{1, 4, 7})) << "hidden once per text, between two pauses";
    EXPECT_TRUE(otherHidden.empty()) << "the other player's name stays";
    EXPECT_FALSE(screen.nameHidden[0]);
    EXPECT_FALSE(screen.nameHidden[1]);

    const auto colour = c.player == 0 ? SnakeTileColor : Snake2TileColor;
    for (const Cell cell : {Cell{10, 12}, Cell{6, 12}, Cell{2, 12}}) {
        SCOPED_TRACE(::testing::Message() << "cell " << cell);
        const CellCode code = f.field.Grid[cell.x][cell.y];
        EXPECT_LE(code, 13) << "a snake cell";
        EXPECT_EQ(PlayPixel(cell.x, cell.y), colour(code));
    }
    EXPECT_TRUE(screen.timerOn);
    EXPECT_EQ(f.StartTick, system.now) << "the clock starts when the countdown ends";
}

INSTANTIATE_TEST_SUITE_P(LevelStart, LevelStartCountdown,
                         ::testing::Values(CountdownCase{"PlayerOne", 0}, CountdownCase{"PlayerTwo", 1}),
                         [](const auto &info) { return std::string(info.param.name); });

// The timer is off during the countdown: the snake waits for "Partez !!!".
TEST_F(LevelStartTest, TheGameWaitsDuringTheCountdown)
{
    Game &f = Open();
    std::vector<bool> timerOn;
    system.onPump = [&] { timerOn.push_back(screen.timerOn); };
    f.NewGame();
    EXPECT_EQ(timerOn, std::vector<bool>(9, false));
    EXPECT_TRUE(screen.timerOn);
}

struct EarlyKeyCase {
    const char *name;
    int key;
    Cell head;
    int32_t lives;
};

using LevelStartEarlyKey = LevelStartCases<EarlyKeyCase>;

// An arrow pressed during the countdown is the first move of the snake.
TEST_P(LevelStartEarlyKey, AnArrowPressedDuringTheCountdownAppliesAtTheFirstStep)
{
    const EarlyKeyCase &c = GetParam();
    Game &f = Open(1, StartRow({{10, 'S'}, {30, 'P'}}));
    int pumpsSeen = 0;
    system.onPump = [&] {
        if (++pumpsSeen == 5)
            f.KeyDown(c.key);
    };
    f.NewGame();
    ASSERT_EQ(pumpsSeen, 9);
    EXPECT_EQ(f.PendingKey, c.key);
    Forget();
    Step();
    EXPECT_EQ(system.Count("flush"), 1) << "the turn was taken";
    EXPECT_EQ(f.GetLives(0), c.lives);
    EXPECT_EQ(Head(), c.head);
}

INSTANTIATE_TEST_SUITE_P(LevelStart, LevelStartEarlyKey,
                         ::testing::Values(EarlyKeyCase{"Up", KeyUp, {10, 11}, 3},
                                           EarlyKeyCase{"Down", KeyDown, {10, 13}, 3},
                                           EarlyKeyCase{"BackOntoTheNeck", KeyLeft, {10, 12}, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
