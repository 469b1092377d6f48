// Starting, pausing and abandoning games, the players' turns, the end of a
// game with its records, and the intro's pages.

#include "support/GameDriver.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <tuple>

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

const QString RecordCaption = QStringLiteral("C'est un nouveau record !");
const QString Player1Prompt = QStringLiteral("Joueur 1, quel est votre nom ?");
const QString Player2Prompt = QStringLiteral("Joueur 2, quel est votre nom ?");

class ModesTest : public WindowGameTest {
protected:
    MainWindow &Open(const QStringList &field = StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}), int players = 1)
    {
        return WindowGameTest::Open(field, players);
    }

    bool GameMenuEnabled() const
    {
        return window->newGameAction->isEnabled() && window->onePlayerAction->isEnabled() && window->twoPlayersAction->isEnabled();
    }

    bool GameMenuDisabled() const
    {
        return !window->newGameAction->isEnabled() && !window->onePlayerAction->isEnabled() && !window->twoPlayersAction->isEnabled();
    }

    std::vector<std::pair<QString, int32_t>> HallOfFame() const
    {
        std::vector<std::pair<QString, int32_t>> table;
        for (int k = 0; k < RankedScores; ++k)
            table.emplace_back(window->game.hallOfFame[k].Name, window->game.hallOfFame[k].Points);
        return table;
    }

    QByteArray ScoresFile() const
    {
        QFile file(dir.File(QStringLiteral("scores.txt")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

template <class Case>
class ModesCases : public ModesTest, public ::testing::WithParamInterface<Case> {};

// ---- A new game ----

struct NewGameCase {
    const char *name;
    int players;
    int32_t player2Lives;
    bool player2LabelsShown;
};

using ModesNewGame = ModesCases<NewGameCase>;

// A new game starts from nothing, whatever the last one left: no points,
// the starting lives, the first level, player 1 to play.
TEST_P(ModesNewGame, ANewGameResetsBothPlayersAndLocksThePlayerMenu)
{
    const NewGameCase &c = GetParam();
    MainWindow &f = Open(StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}), c.players);
    f.onNewGame();
    // Leave a played-in game behind: points, a completed level, player 2 on.
    f.game.SetPoints(0, 1234);
    f.game.SetPoints(1, 567);
    f.game.SetLevelsDone(0, 3);
    f.game.SetLevelsDone(1, 2);
    f.game.SetLives(0, 1);
    f.game.CurrentPlayer = 1;
    f.keyDown(KeyUp);
    f.keyDown(KeyEscape);
    ASSERT_EQ(f.game.Mode, 0);
    ASSERT_TRUE(GameMenuEnabled());

    f.keyDown(KeyUp); // pressed in the intro, forgotten by the new game
    f.onNewGame();
    EXPECT_EQ(f.game.Mode, ModePlay);
    EXPECT_TRUE(GameMenuDisabled());
    EXPECT_EQ(f.game.CurrentPlayer, 0);
    EXPECT_EQ(f.game.GetPoints(0), 0);
    EXPECT_EQ(f.game.GetPoints(1), 0);
    EXPECT_EQ(f.pointsLabel[0]->Caption(), QStringLiteral("0"));
    EXPECT_EQ(f.pointsLabel[1]->Caption(), QStringLiteral("0"));
    EXPECT_EQ(f.game.GetLives(0), 3);
    EXPECT_EQ(f.game.GetLives(1), c.player2Lives);
    EXPECT_EQ(f.livesLabel[0]->Caption(), QStringLiteral("3"));
    EXPECT_EQ(f.livesLabel[1]->Caption(), QString::number(c.player2Lives));
    EXPECT_EQ(f.game.GetLevelsDone(0), 0);
    EXPECT_EQ(f.game.GetLevelsDone(1), 0);
    EXPECT_EQ(f.game.field.Level, 1);
    EXPECT_EQ(f.game.PendingKey, -1);
    EXPECT_TRUE(f.timer.Enabled());
    EXPECT_EQ(f.timer.Interval(), 100);
    EXPECT_EQ(f.nameLabel[1]->isHidden(), !c.player2LabelsShown);
    EXPECT_EQ(f.livesLabel[1]->isHidden(), !c.player2LabelsShown);
    EXPECT_EQ(f.pointsLabel[1]->isHidden(), !c.player2LabelsShown);
    EXPECT_EQ(f.livesCaption[1]->isHidden(), !c.player2LabelsShown);

    Step();
    EXPECT_EQ(Head(), (Cell{11, 12})) << "a key pressed before the game is not applied";
}

INSTANTIATE_TEST_SUITE_P(Modes, ModesNewGame,
                         ::testing::Values(NewGameCase{"OnePlayer", 1, 0, false},
                                           NewGameCase{"TwoPlayers", 2, 3, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// Choosing one or two players shows or hides player 2's name, lives and
// points.
TEST_F(ModesTest, ThePlayerCountShowsOrHidesPlayerTwosLabels)
{
    MainWindow &f = Open();
    const auto player2Labels = [&] {
        return std::vector<bool>{!f.nameLabel[1]->isHidden(), !f.livesCaption[1]->isHidden(), !f.pointsLabel[1]->isHidden(),
                                 !f.livesLabel[1]->isHidden()};
    };
    const std::vector<bool> shown(4, true), hidden(4, false);
    EXPECT_EQ(player2Labels(), hidden);
    f.onTwoPlayers();
    EXPECT_EQ(f.game.PlayerCount, 2);
    EXPECT_EQ(player2Labels(), shown);
    f.onOnePlayer();
    EXPECT_EQ(f.game.PlayerCount, 1);
    EXPECT_EQ(player2Labels(), hidden);
}

// ---- Keys during a game ----

// Escape gives the game up at once: back to the intro, no record asked for,
// the hall of fame untouched.
TEST_F(ModesTest, EscapeAbandonsTheGameWithoutARecord)
{
    MainWindow &f = Open();
    f.onNewGame();
    Step();
    f.game.SetPoints(0, 60000);
    const QByteArray scoresBefore = ScoresFile();
    const auto tableBefore = HallOfFame();
    Forget();
    f.keyDown(KeyEscape);

    EXPECT_EQ(f.game.Mode, 0);
    EXPECT_TRUE(askedNames.empty());
    EXPECT_EQ(sound.Count("applause sync"), 0);
    EXPECT_EQ(HallOfFame(), tableBefore);
    EXPECT_EQ(ScoresFile(), scoresBefore);
    EXPECT_TRUE(GameMenuEnabled());
    EXPECT_FALSE(f.introPanel->isHidden());
    EXPECT_TRUE(f.fieldView->isHidden());
    EXPECT_TRUE(f.timer.Enabled()) << "the intro runs";
    EXPECT_EQ(f.timer.Interval(), 100);
    const int introTicks = f.game.IntroTicks;
    f.onTimer();
    EXPECT_EQ(f.game.IntroTicks, introTicks + 1) << "timer events now drive the intro";
    EXPECT_EQ(Head(), (Cell{11, 12})) << "and no longer the game";
}

// P stops the game and starts it again; the clock keeps running meanwhile,
// so the first step after the pause counts all of it.
TEST_F(ModesTest, PPausesAndResumesWhileTheClockRunsOn)
{
    MainWindow &f = Open(StartRow({{10, 'S'}, {30, 'P'}}));
    f.onNewGame();
    Step();
    ASSERT_EQ(f.game.GameTime, 10);
    f.keyDown(KeyP);
    EXPECT_FALSE(f.timer.Enabled());
    system.now += 5000;
    f.keyDown(KeyP);
    EXPECT_TRUE(f.timer.Enabled());
    Step();
    EXPECT_EQ(f.game.GameTime, 520) << "100 ms, 5 s of pause, then 100 ms";
    EXPECT_EQ(Head(), (Cell{12, 12})) << "one step per timer event, paused or not";
    EXPECT_EQ(f.game.Mode, ModePlay);
}

// P means nothing outside a game: the intro keeps running.
TEST_F(ModesTest, POutsideAGameLeavesTheIntroRunning)
{
    MainWindow &f = Open();
    ASSERT_TRUE(f.timer.Enabled());
    f.keyDown(KeyP);
    EXPECT_TRUE(f.timer.Enabled());
    EXPECT_EQ(f.game.Mode, 0);
}

// F10 closes the window; no timer event runs a step afterwards.
TEST_F(ModesTest, F10ClosesTheWindow)
{
    MainWindow &f = Open();
    f.onNewGame();
    Forget();
    f.keyDown(KeyF10);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.timer.Enabled());
    f.onTimer();
    EXPECT_TRUE(system.log.empty());
    EXPECT_EQ(Head(), (Cell{10, 12}));
}

struct StartLivesCase {
    const char *name;
    int key;
    int player;
};

using ModesStartLives = ModesCases<StartLivesCase>;

// F1 (player 1) and F12 (player 2) switch the starting lives between 3 and
// 5; the game under way keeps its lives.
TEST_P(ModesStartLives, TheStartingLivesKeyAppliesFromTheNextGame)
{
    const StartLivesCase &c = GetParam();
    MainWindow &f = Open(StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}), 2);
    f.onNewGame();
    f.keyDown(c.key);
    EXPECT_EQ(f.game.GetLives(0), 3);
    EXPECT_EQ(f.game.GetLives(1), 3);

    f.keyDown(KeyEscape);
    f.onNewGame();
    EXPECT_EQ(f.game.GetLives(c.player), 5);
    EXPECT_EQ(f.game.GetLives(1 - c.player), 3);

    f.keyDown(c.key);
    EXPECT_EQ(f.game.GetLives(c.player), 5);
    f.keyDown(KeyEscape);
    f.onNewGame();
    EXPECT_EQ(f.game.GetLives(c.player), 3) << "pressed again, back to 3";
    EXPECT_EQ(f.game.GetLives(1 - c.player), 3);
}

INSTANTIATE_TEST_SUITE_P(Modes, ModesStartLives,
                         ::testing::Values(StartLivesCase{"F1ForPlayer1", KeyF1, 0},
                                           StartLivesCase{"F12ForPlayer2", KeyF12, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- Turns of two players ----

// Players take turns after every life lost; once one has no lives left the
// other plays on alone, and the game ends when both are out.
TEST_F(ModesTest, TwoPlayersAlternateAndAPlayerWithoutLivesIsSkipped)
{
    MainWindow &f = Open(StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}), 2);
    f.keyDown(KeyF12); // player 2 starts with 5 lives
    f.onNewGame();
    Forget();

    struct Turn {
        int loser;
        int32_t lives1, lives2;
        int next;
    };
    const Turn turns[] = {
        {0, 2, 5, 1}, {1, 2, 4, 0}, {0, 1, 4, 1}, {1, 1, 3, 0},
        {0, 0, 3, 1}, {1, 0, 2, 1}, {1, 0, 1, 1}, // player 1 is out: player 2 plays on
    };
    int levelStarts = 0;
    for (const Turn &turn : turns) {
        SCOPED_TRACE("player " + std::to_string(turn.loser + 1) + " loses a life");
        ASSERT_EQ(f.game.CurrentPlayer, turn.loser);
        RunOutOfTime();
        ++levelStarts;
        EXPECT_EQ(f.game.GetLives(0), turn.lives1);
        EXPECT_EQ(f.game.GetLives(1), turn.lives2);
        EXPECT_EQ(f.game.CurrentPlayer, turn.next);
        EXPECT_EQ(f.game.Mode, ModePlay);
        EXPECT_TRUE(f.timer.Enabled());
        EXPECT_EQ(sound.Count("power sync"), levelStarts);
    }
    RunOutOfTime();
    EXPECT_EQ(f.game.GetLives(0), 0);
    EXPECT_EQ(f.game.GetLives(1), 0);
    EXPECT_EQ(f.game.Mode, 0) << "both out: the game is over";
    EXPECT_EQ(sound.Count("power sync"), levelStarts) << "no level starts after the last life";
    EXPECT_EQ(sound.Count("ohno sync"), levelStarts + 1);
}

// In a one-player game the same player plays every life.
TEST_F(ModesTest, OnePlayerKeepsTheTurnUntilTheGameEnds)
{
    MainWindow &f = Open();
    f.onNewGame();
    for (int32_t lives = 2; lives >= 1; --lives) {
        RunOutOfTime();
        EXPECT_EQ(f.game.CurrentPlayer, 0);
        EXPECT_EQ(f.game.GetLives(0), lives);
        EXPECT_EQ(f.game.Mode, ModePlay);
    }
    RunOutOfTime();
    EXPECT_EQ(f.game.Mode, 0);
}

// ---- Records at the end of a game ----

struct RecordCase {
    const char *name;
    int players;
    int32_t points1, points2;
    std::vector<QString> names;   // typed into the dialogs
    std::vector<QString> prompts; // the dialogs expected, in order
    std::vector<QString> textsIn; // what each dialog opens with
    std::vector<std::pair<QString, int32_t>> entered;
};

using ModesRecords = ModesCases<RecordCase>;

// A score above the tenth of the hall of fame is a record: applause, then
// the player's name is asked (player 1 first; player 2's dialog opens with
// what was typed before) and the score is entered; an equal score is none.
TEST_P(ModesRecords, EachPlayerAboveTheTenthScoreIsAskedForANameAndEntered)
{
    const RecordCase &c = GetParam();
    MainWindow &f = Open(StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}), c.players);
    f.onNewGame();
    f.game.SetPoints(0, c.points1);
    f.game.SetPoints(1, c.points2);
    f.game.SetLives(0, 1);
    f.game.SetLives(1, 0);
    namesToGive = c.names;
    const auto before = HallOfFame();
    Forget();
    RunOutOfTime();

    EXPECT_EQ(f.game.Mode, 0);
    ASSERT_EQ(askedNames.size(), c.prompts.size());
    for (size_t i = 0; i < askedNames.size(); ++i) {
        SCOPED_TRACE("dialog " + std::to_string(i + 1));
        EXPECT_EQ(askedNames[i].caption, RecordCaption);
        EXPECT_EQ(askedNames[i].prompt, c.prompts[i]);
        EXPECT_EQ(askedNames[i].textIn, c.textsIn[i]);
        EXPECT_EQ(askedNames[i].back, ToonsWindowColor);
        EXPECT_EQ(askedNames[i].font, clPurple);
    }
    EXPECT_EQ(sound.Count("applause sync"), static_cast<int>(c.prompts.size()));

    // The new entries take their places; the lowest scores drop out.
    std::vector<std::pair<QString, int32_t>> expected = before;
    for (const auto &entry : c.entered) {
        auto at = std::find_if(expected.begin(), expected.end(), [&](const auto &e) { return e.second < entry.second; });
        expected.insert(at, entry);
        expected.pop_back();
    }
    EXPECT_EQ(HallOfFame(), expected);
    for (const auto &[name, points] : c.entered) {
        const QByteArray line = (name + QLatin1Char('=') + QString::number(points)).toLatin1();
        EXPECT_TRUE(ScoresFile().contains(line)) << "saved: " << line.constData();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ModesRecords,
    ::testing::Values(
        RecordCase{"BothPlayers", 2, 5000, 3000, {"Alice", "Bob"}, {Player1Prompt, Player2Prompt}, {"", "Alice"},
                   {{"Alice", 5000}, {"Bob", 3000}}},
        RecordCase{"SecondPlayerOnly", 2, 1000, 1001, {"Bob"}, {Player2Prompt}, {""}, {{"Bob", 1001}}},
        RecordCase{"EqualToTheTenthIsNoRecord", 2, 1000, 1000, {}, {}, {}, {}},
        RecordCase{"FirstPlayerOnly", 2, 1001, 1000, {"Alice"}, {Player1Prompt}, {""}, {{"Alice", 1001}}},
        RecordCase{"OnePlayerGame", 1, 2500, 0, {"Solo"}, {Player1Prompt}, {""}, {{"Solo", 2500}}},
        RecordCase{"ClosedWithoutOkStillEnters", 1, 4500, 0, {}, {Player1Prompt}, {""}, {{"", 4500}}},
        RecordCase{"NoPointsNoRecord", 1, 0, 0, {}, {}, {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Timer events that come while a sequence runs ----

struct NestedCase {
    const char *name;
    QStringList field;
    const char *sequenceSound; // heard when the sequence begins
    int key;                   // pressed before the step: 0 for none
};

using ModesNestedTicks = ModesCases<NestedCase>;

// P can switch the timer on in the middle of a count-up or a countdown; the
// timer events it lets through then must not run a step inside it.
TEST_P(ModesNestedTicks, NoStepRunsInsideACountUpOrACountdown)
{
    const NestedCase &c = GetParam();
    MainWindow &f = Open(c.field);
    const bool atGameStart = std::string(c.sequenceSound) == "power sync";
    if (!atGameStart) {
        f.onNewGame();
        Step(); // eats the food next to the head
        if (c.key != 0)
            f.keyDown(c.key);
    }
    Forget();

    int tries = 0;
    size_t logBefore = 0, logAfter = 0, soundsBefore = 0, soundsAfter = 0;
    Cell headBefore{}, headAfter{};
    bool timerOnAfterP = false;
    system.onPump = [&] {
        if (tries > 0 || std::find(sound.played.begin(), sound.played.end(), c.sequenceSound) == sound.played.end())
            return;
        ++tries;
        window->keyDown(KeyP);
        timerOnAfterP = window->timer.Enabled();
        logBefore = system.log.size();
        soundsBefore = sound.played.size();
        headBefore = Head();
        system.now += 100;
        window->onTimer();
        window->onTimer();
        logAfter = system.log.size();
        soundsAfter = sound.played.size();
        headAfter = Head();
    };
    if (atGameStart)
        f.onNewGame();
    else
        Step();

    ASSERT_EQ(tries, 1) << "the sequence ran";
    EXPECT_TRUE(timerOnAfterP) << "P did restart the timer";
    EXPECT_EQ(logAfter, logBefore) << "no pump, sleep or flush from a nested step";
    EXPECT_EQ(soundsAfter, soundsBefore) << "no sound from a nested step";
    EXPECT_EQ(headAfter, headBefore);
    EXPECT_EQ(f.game.Mode, ModePlay);
    EXPECT_TRUE(f.timer.Enabled());

    // Once the sequence is over, timer events run steps again.
    system.onPump = nullptr;
    Forget();
    Step();
    ASSERT_FALSE(system.log.empty());
    EXPECT_EQ(system.log.front(), "pump");
    EXPECT_FALSE(sound.played.empty()) << "a step runs and is heard";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ModesNestedTicks,
    ::testing::Values(NestedCase{"FoodCountUp", StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}), "ohno sync", KeyLeft},
                      NestedCase{"TimeCountUp", StartRow({{10, 'S'}, {11, 'P'}}), "eat async", 0},
                      NestedCase{"Countdown", StartRow({{10, 'S'}, {30, 'P'}}), "power sync", 0}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- The intro ----

// In the intro every 100 timer events turn the page; after the fifth page
// the hall of fame comes back with the demo snake at its start.
TEST_F(ModesTest, TheIntroTurnsAPageEveryHundredTicksAndStartsOverAfterFive)
{
    MainWindow &f = Open();
    ASSERT_EQ(f.game.Mode, 0);
    ASSERT_EQ(f.timer.Interval(), 100);
    Segment demoStart; // after the first step of the demo
    for (int page = 1; page <= 5; ++page) {
        for (int tick = 1; tick <= 100; ++tick) {
            const int shownBefore = f.game.Mode;
            f.onTimer();
            if (page == 1 && tick == 1) {
                f.drawing.DemoSnake.Head(demoStart);
            }
            if (tick < 100) {
                ASSERT_EQ(f.game.Mode, shownBefore) << "page " << page << " tick " << tick;
            }
        }
        EXPECT_EQ(f.game.Mode, page % 5) << "after " << page * 100 << " ticks";
        EXPECT_EQ(f.game.IntroTicks, (page % 5) * 100);
    }
    Segment demoHead; // after its first step since starting over
    f.drawing.DemoSnake.Head(demoHead);
    EXPECT_EQ((Cell{demoHead.X, demoHead.Y}), (Cell{demoStart.X, demoStart.Y})) << "the demo snake starts over";
    EXPECT_EQ(f.timer.Interval(), 100);
    EXPECT_TRUE(sound.played.empty()) << "the intro is silent";
}

// ---- A game abandoned in the middle of a sequence ----

struct SequenceCase {
    const char *name;
    QStringList field;
    const char *sequenceSound; // heard when the sequence begins
    int key;                   // pressed before the step: 0 for none
    int32_t lives;             // of player 1 before the step
    int32_t levelsDone;
};

enum class Ending {
    EscapeThenNewGame,     // the new game is chosen at the sequence's next pump
    EscapeAndNewGameAtOnce, // both handled in one pump
    WindowClosed,
};

const SequenceCase Sequences[] = {
    {"FoodCountUpOfTheLastLife", StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}), "ohno sync", KeyLeft, 1, 0},
    {"FoodCountUpWithLivesLeft", StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}), "ohno sync", KeyLeft, 3, 1},
    {"TimeCountUp", StartRow({{10, 'S'}, {11, 'P'}, {12, 'P'}}), "eat async", 0, 3, 0},
    {"CountdownOfALaterLevel", StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}), "power sync", KeyLeft, 3, 1},
};

using AbandonCase = std::tuple<SequenceCase, Ending>;

const char *EndingName(Ending ending)
{
    static const char *const names[] = {"EscapeThenNewGame", "EscapeWithNewGame", "WindowClosed"};
    return names[static_cast<int>(ending)];
}

void PrintTo(Ending ending, std::ostream *out)
{
    *out << EndingName(ending);
}

std::string AbandonCaseName(const AbandonCase &c)
{
    return std::string(std::get<0>(c).name) + "_" + EndingName(std::get<1>(c));
}

class ModesAbandonedSequence : public ModesTest, public ::testing::WithParamInterface<AbandonCase> {
protected:
    // What a sequence could still change once its game was left.
    struct Snapshot {
        std::array<int32_t, 2> points, lives, levelsDone;
        int32_t level, gameTime;
        uint8_t mode;
        bool timerOn;
        int interval;
        QString pointsShown, livesShown, timeShown;
        bool operator==(const Snapshot &) const = default;
    };
    Snapshot Take() const
    {
        const MainWindow &f = *window;
        return {f.game.Points, f.game.Lives, f.game.LevelsDone, f.game.field.Level, f.game.GameTime, f.game.Mode,
                f.timer.Enabled(), f.timer.Interval(), f.pointsLabel[0]->Caption(), f.livesLabel[0]->Caption(),
                f.timeLabel->Caption()};
    }
};

// A count-up or a countdown belongs to its game: once the game is left
// (Escape, a new game, the window closing) the sequence stops at its next
// pump and changes nothing of what follows. A new game chosen meanwhile
// starts from nothing: 0 points, level 1, its own lives and a full clock.
TEST_P(ModesAbandonedSequence, TheSequenceStopsAndTheNextGameStartsFromNothing)
{
    // Named references, not a structured binding: the lambdas below capture
    // them, which clang before version 16 does not allow for bindings.
    const auto &c = std::get<0>(GetParam());
    const Ending ending = std::get<1>(GetParam());
    MainWindow &f = Open(c.field);
    f.onNewGame();
    if (c.levelsDone != 0) {
        f.game.SetLevelsDone(0, c.levelsDone);
        f.game.StartLevel();
    }
    Step(); // eats the food next to the head
    f.game.SetLives(0, c.lives);
    f.game.SetPoints(0, 60000);
    if (c.key != 0)
        f.keyDown(c.key);
    Forget();

    enum { Playing, Left, NewGameStarted } stage = Playing;
    bool newGameStarting = false;
    const auto startNewGame = [&] {
        stage = NewGameStarted;
        newGameStarting = true;
        window->onNewGame(); // its own countdown pumps in here
        newGameStarting = false;
    };
    int pumpsOfTheOldGame = 0;
    Snapshot atClose{};
    system.onPump = [&] {
        if (newGameStarting)
            return;
        if (stage == Playing) {
            if (std::find(sound.played.begin(), sound.played.end(), c.sequenceSound) == sound.played.end())
                return;
            stage = Left;
            sound.played.clear();
            if (ending == Ending::WindowClosed) {
                window->close();
                atClose = Take();
                return;
            }
            window->keyDown(KeyEscape);
            if (ending == Ending::EscapeAndNewGameAtOnce)
                startNewGame();
            return;
        }
        // Any later pump is the old sequence's own.
        ++pumpsOfTheOldGame;
        if (ending == Ending::EscapeThenNewGame && stage == Left)
            startNewGame();
    };
    Step();
    system.onPump = nullptr;
    ASSERT_NE(stage, Playing) << "the sequence ran";
    EXPECT_EQ(pumpsOfTheOldGame, 0) << "the sequence stopped at the pump that left its game";
    EXPECT_TRUE(askedNames.empty()) << "no record is asked for a game given up";
    EXPECT_EQ(sound.Count("applause sync"), 0);

    if (ending == Ending::WindowClosed) {
        EXPECT_EQ(Take(), atClose) << "nothing changed after the window closed";
        EXPECT_FALSE(f.timer.Enabled());
        EXPECT_EQ(sound.Count("power sync"), 0) << "no level starts";
        return;
    }
    if (stage == Left) {
        // Nothing was left to pump: the intro shows, and the player starts
        // the new game from it.
        EXPECT_EQ(f.game.Mode, 0);
        EXPECT_TRUE(f.introPanel->isVisible());
        EXPECT_TRUE(GameMenuEnabled());
        EXPECT_TRUE(f.timer.Enabled()) << "the intro runs";
        EXPECT_EQ(f.timer.Interval(), 100);
        f.onNewGame();
    }
    EXPECT_EQ(sound.Count("power sync"), 1) << "only the new game's level starts";
    EXPECT_EQ(f.game.Mode, ModePlay);
    EXPECT_EQ(f.game.GetPoints(0), 0);
    EXPECT_EQ(f.pointsLabel[0]->Caption(), QStringLiteral("0"));
    EXPECT_EQ(f.game.GetLives(0), 3);
    EXPECT_EQ(f.livesLabel[0]->Caption(), QStringLiteral("3"));
    EXPECT_EQ(f.game.GetLevelsDone(0), 0);
    EXPECT_EQ(f.game.field.Level, 1);
    EXPECT_EQ(f.game.TimeBase, 0);
    EXPECT_EQ(f.timeLabel->Caption(), QStringLiteral("0"));
    EXPECT_TRUE(f.timer.Enabled());
    EXPECT_EQ(f.timer.Interval(), 100);
    EXPECT_TRUE(f.nameLabel[0]->isVisible()) << "player 1's name does not stay blinked out";
    Step();
    EXPECT_EQ(f.game.GameTime, 10) << "the clock runs from the new game's start";
    EXPECT_EQ(f.game.GetLives(0), 3);
    EXPECT_EQ(f.game.Mode, ModePlay);
}

INSTANTIATE_TEST_SUITE_P(Modes, ModesAbandonedSequence,
                         ::testing::Combine(::testing::ValuesIn(Sequences),
                                            ::testing::Values(Ending::EscapeThenNewGame, Ending::EscapeAndNewGameAtOnce,
                                                              Ending::WindowClosed)),
                         [](const auto &info) { return AbandonCaseName(info.param); });

} // namespace
