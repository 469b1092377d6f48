#pragma once

#include <array>
#include <cstdint>

// Points come only from two bonuses, counted up on screen: the food bonus
// when a life is lost (for the food eaten in that attempt) and the time
// bonus when a level is completed.

// Food bonus for N food cells eaten in the attempt just lost.
int32_t FoodBonus(int32_t N);

// Time bonus (B - T + 10000) * M / 5, rounded; the game passes B = 1000 and
// M = levels done + 1, so with T = 11000 it is 0.
int32_t TimeBonus(int32_t T, int32_t B, int32_t M);

// Each of these scores, passed during a count-up step, gives one life.
inline constexpr std::array<int32_t, 3> ExtraLifeScores = {80000, 130000, 150000};

// True when a count-up step from `before` to `after` points passed at least
// one of the scores (a step gives at most one life; a score reached before
// the step is no longer passed).
bool EarnsExtraLife(int32_t before, int32_t after);

// Clock start (hundredths of a second) and timer interval (milliseconds) of a
// level, by the player's completed levels: later levels give less time and a
// faster snake.
int32_t TimeBaseFor(int32_t levelsDone);
int IntervalFor(int32_t timeBase);
