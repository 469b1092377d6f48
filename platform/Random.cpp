/*
 * One Mersenne Twister engine, made on first use with a fixed seed, serves every draw, so the
 * sequence is the same in each run until it is reseeded.
 */
#include "platform/Random.h"

#include <chrono>
#include <random>

namespace {
std::mt19937 &generator()
{
    static std::mt19937 engine(12345u);
    return engine;
}
} // namespace

void Randomize()
{
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    generator().seed(static_cast<uint32_t>(now ^ (now >> 32)));
}

void RandSeed(uint32_t seed)
{
    generator().seed(seed);
}

int Random(int n)
{
    if (n <= 0)
        return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(generator());
}
