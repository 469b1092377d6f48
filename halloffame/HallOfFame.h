#pragma once

#include "halloffame/Score.h"
#include "platform/Errors.h"

#include <array>

// A scores file that was read, but with damaged or missing lines: the
// entries that could be read are loaded, the others are empty.
class ScoresDamaged : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// The ten best scores and their file "scores.txt" beside the executable.
// Slot 10 is the work slot where a new record waits to be sorted in.
class HallOfFame {
public:
    std::array<Score, 11> Table{};

    Score &operator[](int k) { return Table[k]; }
    const Score &operator[](int k) const { return Table[k]; }

    // Reads the ten lines of the file into slots 0..9 with their display
    // lines; raises PlatformError naming the file when it cannot be read.
    // A damaged or missing line costs only its own slot, left empty; the
    // slots that read are loaded, then ScoresDamaged names every damaged line.
    void LoadScores();
    // Removes the temporary files that saves killed in an earlier run left
    // beside the scores file.
    void RemoveStaleScoreSaves() const;
    void SaveScores() const;
    void SortScores();
    // Puts a new score into the work slot and sorts it in, then writes the
    // file and reads it back. The name is made savable first (see
    // SavableName). When the file cannot be written the table stays
    // the one on disk and the error is raised.
    void InsertScore(const QString &Name, int32_t Points);
    // Back to the table of a new installation, saved and read back.
    void ResetScores();
};
