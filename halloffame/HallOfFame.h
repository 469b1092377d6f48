#pragma once

#include "halloffame/Score.h"

#include <array>

// The ten best scores and their file "scores.txt" beside the executable.
// Slot 10 is the work slot where a new record waits to be sorted in.
class HallOfFame {
public:
    std::array<Score, 11> Table{};

    Score &operator[](int k) { return Table[k]; }
    const Score &operator[](int k) const { return Table[k]; }

    // Reads the ten lines of the file into slots 0..9 with their display
    // lines; raises PlatformError naming the file (and the line) when the
    // file is missing, short or holds a bad line.
    void LoadScores();
    void SaveScores() const;
    void SortScores();
    // Puts a new score into the work slot and sorts it in, then writes the
    // file and reads it back.
    void InsertScore(const QString &Name, int32_t Points);
    // Back to the table of a new installation, saved and read back.
    void ResetScores();
};
