#pragma once

#include "halloffame/Score.h"
#include "halloffame/ScoresStore.h"
#include "platform/Errors.h"

#include <array>
#include <functional>
#include <vector>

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

    // Finds and prepares the scores file once, at start-up, without waiting
    // for another copy; raises PlatformError naming the folder or file when
    // the player's table cannot be kept (the shipped table is read then).
    // Every other operation opens it first if nobody did.
    void OpenScores();
    // Reads the ten lines of the current table into slots 0..9 with their
    // display lines; raises PlatformError naming the file when it cannot be
    // read. A damaged or missing line costs only its own slot, left empty;
    // the slots that read are loaded, then ScoresDamaged names every damaged
    // line.
    void LoadScores();
    void SortScores();
    // Whether these points would enter the table as it is now: the file's
    // current table (another copy's records and resets included) with this
    // copy's changes still waiting for the folder. An equal score is no
    // record.
    bool Ranks(int32_t Points);
    // Puts a new score into the work slot of the file's current table and
    // sorts it in, saves that table and shows it; true when the points ranked
    // in the table saved (or, while the folder is busy, in the one shown).
    // The name is made savable first (see SavableName). When the file
    // cannot be written, nothing changes and the error is raised.
    bool InsertScore(const QString &Name, int32_t Points);
    // Back to the table of a new installation, saved and shown; nothing
    // changes when it cannot be saved.
    void ResetScores();

    // A change that found the folder held by another copy (one stopped in a
    // debugger or by Ctrl+Z holds it for good) is not lost: it waits in
    // this copy, shown on the page, the player is told once, and it is
    // saved the first time the folder is free. SavePending tries once,
    // never waiting; SaveBeforeQuitting waits a few seconds at most, then
    // says what could not be saved. Both report errors through ReportError.
    void SavePending();
    void SaveBeforeQuitting();
    bool HasPending() const { return !pending_.empty(); }

    // The file the table is read from, for messages.
    QString FilePath();

private:
    using Change = std::function<QStringList(const QStringList &current)>;
    ScoresStore &store();
    // Slots 0..9 become the saved lines, with their display lines.
    void showSaved(const QStringList &lines);
    // Queues a change and saves the queue, waiting for a busy folder at most
    // `patience` milliseconds, with the window answering meanwhile; false
    // when the change still waits.
    bool change(const Change &change);
    bool savePending(uint32_t patience, bool answerEvents);
    // Shows the table with the waiting changes, and tells the player once.
    void waitsForTheFolder();

    ScoresStore store_;
    QStringList saved_; // the table last read or saved
    std::vector<Change> pending_;
    bool saving_ = false;   // a save is waiting for the folder, events run
    bool toldBusy_ = false; // the player knows changes wait
};
