// What a blind player is told as a game goes: the game's events that are
// only drawn or heard, said in words in the order they happen, along whole
// games on the fake screen.

#include "support/CoreGame.h"

#include "game/Announcements.h"
#include "game/Scoring.h"
#include "halloffame/ScoreTable.h"

#include <algorithm>
#include <vector>

namespace {

using Said = std::vector<QString>;

const Said Countdown = {"A vos marques...", "Prêt ?", "Partez !!!"};

Said operator+(Said first, const Said &then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

class Announcements : public GameTest {
protected:
    // What was said since the last call.
    Said Heard() { return std::exchange(screen.announced, {}); }
};

// A two-player game says whose turn it is as it starts and as the turn
// passes, each countdown as it shows, and each life lost with the lives left.
TEST_F(Announcements, TurnsCountdownsAndLivesLostAreSaidAsTheyHappen)
{
    Game &f = Open(StartRow({{10, 'S'}, {30, 'P'}}), 2);
    StartNewGame();
    EXPECT_EQ(Heard(), (Said{"Au tour du joueur 1"} + Countdown));
    Step();
    RunOutOfTime();
    EXPECT_EQ(Heard(), (Said{"Joueur 1 : une vie perdue, il en reste 2.", "Au tour du joueur 2"} + Countdown));
    Step();
    RunOutOfTime();
    EXPECT_EQ(Heard(), (Said{"Joueur 2 : une vie perdue, il en reste 2.", "Au tour du joueur 1"} + Countdown));
    f.SetLives(1, 0); // player 2 is out: player 1 goes on, and is told so
    f.SetLives(0, 2);
    Step();
    RunOutOfTime();
    EXPECT_EQ(Heard(), (Said{"Joueur 1 : une vie perdue, il en reste une.", "Au tour du joueur 1"} + Countdown));
}

// The clock changes at every step and is read on demand: only the last ten
// seconds are told, once an attempt, and not when the time is already out.
TEST_F(Announcements, TheClockIsToldOnlyAsTenSecondsAreLeft)
{
    Open(StartRow({{10, 'S'}, {30, 'P'}}));
    StartNewGame();
    Heard();
    for (const int32_t clock : {100, 4000, 8999})
        TickAtClock(clock);
    EXPECT_EQ(Heard(), Said{});
    TickAtClock(9000);
    EXPECT_EQ(Heard(), Said{"Plus que dix secondes !"});
    TickAtClock(9500);
    EXPECT_EQ(Heard(), Said{});
    RunOutOfTime();
    Heard();
    TickAtClock(100);
    TickAtClock(12000); // a long pause: the time is out at once
    EXPECT_EQ(Heard(), (Said{"Joueur 1 : une vie perdue, il en reste une."} + Countdown));
}

// Alone, the player hears no turns: the countdowns and the lives lost.
TEST_F(Announcements, OnePlayerHearsNoTurns)
{
    Open(StartRow({{10, 'S'}, {30, 'P'}}));
    StartNewGame();
    EXPECT_EQ(Heard(), Countdown);
    Step();
    RunOutOfTime();
    EXPECT_EQ(Heard(), (Said{"Joueur 1 : une vie perdue, il en reste 2."} + Countdown));
}

// The last food says the level is completed with the bonus the count-up
// then adds, before the count-up runs.
TEST_F(Announcements, ALevelCompletedSaysItsBonus)
{
    Game &f = StartGame(StartRow({{10, 'S'}, {11, 'P'}}));
    Heard();
    TickAtClock(4321);
    const Said said = Heard();
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.front(), LevelDoneText(f.GetPoints(0)));
    EXPECT_EQ(said.front(), QStringLiteral("Niveau terminé : bonus de %1 points.").arg(TimeBonus(4321, 1000, 1)));
    EXPECT_EQ(Said(said.begin() + 1, said.end()), Countdown) << "the next level starts";
    EXPECT_EQ(f.GetLevelsDone(0), 1);
}

// A count-up that passes an extra life's score says so.
TEST_F(Announcements, AnExtraLifeIsSaid)
{
    Game &f = StartGame(StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}));
    Step(); // one food eaten
    f.SetPoints(0, ExtraLifeScores[0] - FoodBonus(1));
    Heard();
    RunOutOfTime();
    const Said said = Heard();
    ASSERT_GE(said.size(), 2u);
    EXPECT_EQ(said[0], QStringLiteral("Joueur 1 : une vie perdue, il en reste 2."));
    EXPECT_EQ(said[1], QStringLiteral("Une vie de plus pour le joueur 1 !"));
    EXPECT_EQ(f.GetLives(0), 3);
}

// The game over says whether a record follows, before its applause and
// dialog; after the records, the new table's top lines are said, down to
// the lowest new entry, once the intro shows it.
TEST_F(Announcements, TheGameOverSaysWhetherARecordFollowsAndThenTheNewTable)
{
    struct Case {
        const char *what;
        int players;
        std::vector<int32_t> points; // per player, at the game over
        Said atTheEnd;               // said from the last life lost on
    };
    const Said lastLife = {"Joueur 1 : une vie perdue, il n'en reste aucune."};
    const Case cases[] = {
        {"no record", 1, {500}, lastLife + Said{"Partie terminée, sans nouveau record."}},
        {"an equal score is no record", 1, {1000}, lastLife + Said{"Partie terminée, sans nouveau record."}},
        {"a record at the top",
         1,
         {99999},
         lastLife + Said{"Partie terminée. Nouveau record du joueur 1 !",
                         "Hall of fames. 1. Alice : 99999 points. 2. Nagix : 50000 points. 3. Nagix : 40000 "
                         "points."}},
        {"a record down the table",
         1,
         {4500},
         lastLife + Said{"Partie terminée. Nouveau record du joueur 1 !",
                         "Hall of fames. 1. Nagix : 50000 points. 2. Nagix : 40000 points. 3. Nagix : 30000 points. "
                         "4. Nagix : 20000 points. 5. Nagix : 10000 points. 6. Nagix : 5000 points. 7. Alice : 4500 "
                         "points."}},
        {"two records, player 2's the lower",
         2,
         {60000, 45000},
         lastLife + Said{"Partie terminée. Nouveau record du joueur 1 !", "Nouveau record du joueur 2 !",
                         "Hall of fames. 1. Alice : 60000 points. 2. Nagix : 50000 points. 3. Alice : 45000 points."}},
        {"player 2's record only",
         2,
         {0, 2500},
         lastLife + Said{"Partie terminée. Nouveau record du joueur 2 !",
                         "Hall of fames. 1. Nagix : 50000 points. 2. Nagix : 40000 points. 3. Nagix : 30000 points. "
                         "4. Nagix : 20000 points. 5. Nagix : 10000 points. 6. Nagix : 5000 points. 7. Nagix : 4000 "
                         "points. 8. Nagix : 3000 points. 9. Alice : 2500 points."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dir.WriteLines("scores.txt", DefaultScoreLines());
        Game &f = StartGame(StartRow({{10, 'S'}, {30, 'P'}}), c.players);
        for (int player = 0; player < c.players; ++player)
            f.SetPoints(player, c.points[player]);
        f.SetLives(0, 1);
        f.SetLives(1, 0);
        screen.namesToGive = {"Alice", "Alice"};
        Heard();
        Step();
        RunOutOfTime();
        EXPECT_EQ(Heard(), c.atTheEnd);
        EXPECT_EQ(f.Mode, 0) << "back on the intro";
    }
}

// The table is said as a player hears it, not as it is drawn: the full
// stops of a display line would be read one by one.
TEST(SpokenScoreLines, ARankANameAndItsPoints)
{
    EXPECT_EQ(SpokenScoreLine(1, Score{"Nagix", 50000, ScoreLine(1, "Nagix", 50000)}),
              QStringLiteral("1. Nagix : 50000 points"));
    EXPECT_EQ(SpokenScoreLine(10, Score{"", 0, ScoreLine(10, "", 0)}), QStringLiteral("10. 0 points"))
        << "an empty slot";
}

} // namespace
