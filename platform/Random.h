#pragma once

#include <cstdint>

// The program's one pseudo-random generator.
void Randomize();                 // seeds it from the clock, once at start-up
void RandSeed(uint32_t seed);     // a fixed seed, for replayable tests
int Random(int n);                // 0 to n - 1; 0 when n is 0 or less
