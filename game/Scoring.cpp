#include "game/Scoring.h"

#include <cmath>

int32_t FoodBonus(int32_t N)
{
    if (N <= 0)
        return 0;
    if (N == 1)
        return 6; // the polynomial would give -5
    const auto n = static_cast<uint32_t>(N);
    return static_cast<int32_t>(8u * n * n + 2u * n - 15u);
}

int32_t TimeBonus(int32_t T, int32_t B, int32_t M)
{
    // A 32-bit product, as the score arithmetic has always wrapped.
    const auto product = static_cast<int32_t>(static_cast<uint32_t>(B - T + 10000) * static_cast<uint32_t>(M));
    // A whole number divided by 5 never ends in exactly one half: no tie rule.
    return static_cast<int32_t>(std::lround(product / 5.0));
}

bool EarnsExtraLife(int32_t before, int32_t after)
{
    for (const int32_t score : ExtraLifeScores) {
        if (before < score && score <= after)
            return true;
    }
    return false;
}

int32_t TimeBaseFor(int32_t levelsDone)
{
    const uint32_t base = static_cast<uint32_t>(levelsDone) * 500u;
    return base > 8000u ? 8500 : static_cast<int32_t>(base);
}

int IntervalFor(int32_t timeBase)
{
    const int interval = 100 - timeBase / 100;
    return interval < 0 ? 0 : interval;
}
