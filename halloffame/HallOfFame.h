#pragma once

#include "halloffame/Score.h"
#include "halloffame/ScoresStore.h"
#include "platform/Errors.h"

#include <array>

// A scores file that was read, but with damaged or missing lines: the
// entries that could be read are loaded, the others are empty.
class ScoresDamaged : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// The ten best scores and their file "scores.txt" (see ScoresStore for
// where it lives). Slot 10 is the work slot where a new record waits to be
// sorted in.
class HallOfFame {
public:
    std::array<Score, 11> Table{};

    Score &operator[](int k) { return Table[k]; }
    const Score &operator[](int k) const { return Table[k]; }

    // Finds and prepares the scores file once, at start-up; raises
    // PlatformError naming the folder or file when the player's table cannot
    // be kept (the shipped table is read then). Every other operation opens
    // it first if nobody did.
    void OpenScores();
    // Reads the ten lines of the file into slots 0..9 with their display
    // lines; raises PlatformError naming the file when it cannot be read.
    // A damaged or missing line costs only its own slot, left empty; the
    // slots that read are loaded, then ScoresDamaged names every damaged line.
    void LoadScores();
    // Writes slots 0..9 over the file.
    void SaveScores();
    void SortScores();
    // Puts a new score into the work slot of the file's current table (a
    // record another copy of the game made meanwhile included) and sorts it
    // in, saves that table and shows it. The name is made savable first (see
    // SavableName). When the file cannot be written, nothing changes and the
    // error is raised.
    void InsertScore(const QString &Name, int32_t Points);
    // Back to the table of a new installation, saved and shown; nothing
    // changes when it cannot be saved.
    void ResetScores();

    // The file the table is read from, for messages.
    QString FilePath();

private:
    ScoresStore &store();
    // Slots 0..9 become the saved lines, with their display lines.
    void showSaved(const QStringList &lines);

    ScoresStore store_;
};
