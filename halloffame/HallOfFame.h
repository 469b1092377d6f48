#pragma once

#include "halloffame/Score.h"
#include "halloffame/ScoresStore.h"
#include "platform/Errors.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A scores file that cannot stay as it is (unreadable, or with damaged or
// missing lines): the table shown is the one the next change starts from,
// and the message says what that change does with the file.
class ScoresDamaged : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// The ten best scores and their file "scores.txt" (see ScoresStore for
// where it lives and how copies share it). Slot 10 is the work slot where
// a new record waits to be sorted in.
//
// A record or a reset is a change queued here and saved to the file's
// current table. A change that finds the folder busy (another copy saving,
// one stopped in a debugger or by Ctrl+Z, another program's lease on the
// file) returns at once: it stays queued, shown on the page, and is tried
// again from the event loop (CallLater) until the folder is free. Nothing
// here waits or lets events run inside a call, so a close, a key or a
// signal never lands halfway through a save. The player is told once, and
// only when the folder has really stayed held for seconds, with no save
// by anyone meanwhile: ten copies saving in turn are not a stopped one.
class HallOfFame {
public:
    HallOfFame();
    ~HallOfFame();
    HallOfFame(const HallOfFame &) = delete;
    HallOfFame &operator=(const HallOfFame &) = delete;

    std::array<Score, 11> Table{};

    Score &operator[](int k) { return Table[k]; }
    const Score &operator[](int k) const { return Table[k]; }

    // Runs when the table shown changed outside a call of the game's: a
    // change that waited for the folder was saved.
    std::function<void()> OnShownChanged;
    // Whether the player may be told now that the folder stays held; while
    // it says no (a game over asking names), the word waits.
    std::function<bool()> MayInterrupt;

    // Finds and prepares the scores file once, at start-up, without waiting
    // for another copy; raises PlatformError naming the folder or file when
    // the player's table cannot be kept. Every other operation opens it
    // first if nobody did.
    void OpenScores();
    // Reads the current table into slots 0..9 with their display lines;
    // raises PlatformError naming the file when it cannot be read, and
    // ScoresDamaged when it cannot stay as it is (the slots then hold what a
    // change will start from).
    void LoadScores();
    void SortScores();
    // Whether these points would enter the table a save would start from
    // now: the file's current table (another copy's records and resets
    // included) with this copy's waiting changes. What was read is shown.
    // An equal score is no record.
    bool Ranks(int32_t Points);
    // Sorts a new score into the file's current table and saves it, or
    // queues it while the folder is busy; shows the result. The name is made
    // savable first (see SavableName). A save that fails raises the error;
    // the file is then as it was. A record that no longer ranks when it is
    // saved (better scores saved meanwhile) is said through ReportError.
    void InsertScore(const QString &Name, int32_t Points);
    // Back to the table of a new installation, saved (or queued) and shown.
    void ResetScores();

    bool HasPending() const { return !pending_.empty(); }
    // The game is ending: what waits is tried again for a few seconds at
    // most, the window answering meanwhile, then `done` runs from the event
    // loop (never from inside this call), after one box saying what could
    // not be saved, if anything.
    void SaveBeforeQuitting(std::function<void()> done);

    // The file the table is read from, for messages.
    QString FilePath();

private:
    using Change = std::function<QStringList(const QStringList &current)>;
    ScoresStore &store();
    void show(const QStringList &lines);
    // The table last read or saved with every change still waiting.
    QStringList shownLines() const;
    void change(const Change &change);
    // One try at saving the queue; false when it still waits.
    bool trySaving();
    void noteBusy(bool heldByAnotherProgram);
    // Asks for one retry; `overtake` drops the one asked for before.
    void retryLater(int milliseconds, bool overtake = false);
    void retry();

    ScoresStore store_;
    QStringList saved_; // the table last read or saved
    std::vector<Change> pending_;
    std::vector<QString> dropped_; // records the save under way finds no longer ranking
    // The folder stays busy: since when no save was seen there, and the file
    // as it was then (a save by anyone changes it).
    std::optional<uint32_t> quietSince_;
    std::string quietMark_;
    bool toldBusy_ = false; // the player knows changes wait
    bool retryDue_ = false; // a retry is asked for already
    unsigned retryNumber_ = 0; // the one retry that counts
    std::optional<uint32_t> quitBy_; // the game ends at this tick at the latest
    std::function<void()> whenQuit_;
    // Calls asked for later hold it weakly: none runs once the table is gone.
    std::shared_ptr<HallOfFame *> self_;
};
