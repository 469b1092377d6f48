/*
 * Keeps the best-score table on display in step with a scores file that other copies of the game
 * may write. Records and resets are functions from table lines to table lines: change() queues
 * one, trySaving() replays the queue on the file's current lines, and shownLines() replays it on
 * the last lines read. While the folder is busy the queue stays, and retry() comes back through
 * CallLater. Quitting takes the same retry path with a deadline.
 */
#include "halloffame/HallOfFame.h"

#include "halloffame/ScoreTable.h"
#include "platform/Errors.h"
#include "platform/FileName.h"
#include "platform/System.h"

namespace {
// Long enough for a few other copies' saves (each a write and a flush to
// disk), short enough that a stopped copy costs the player little.
constexpr uint32_t BusyForSeconds = 2000; // milliseconds without a save by anyone
constexpr uint32_t QuitPatience = 3000;   // milliseconds; then the game ends anyway
constexpr int QuickRetry = 20;            // milliseconds between tries, while others save in turn
constexpr int SlowRetry = 250;            // once the folder has stayed held

void say(const QString &message)
{
    ReportError(PlatformError(message.toStdString()));
}
} // namespace

HallOfFame::HallOfFame() : self_(std::make_shared<HallOfFame *>(this)) {}

HallOfFame::~HallOfFame() = default;

ScoresStore &HallOfFame::store()
{
    if (!store_.IsOpen())
        store_.Open();
    return store_;
}

void HallOfFame::OpenScores()
{
    store_.Open();
}

QString HallOfFame::FilePath()
{
    return store().FilePath();
}

void HallOfFame::show(const QStringList &lines)
{
    // saved_ holds lines without the waiting changes; shownLines() adds those, so storing its
    // result here would apply them twice.
    saved_ = lines;
    ReadTable(shownLines(), Table);
}

QStringList HallOfFame::shownLines() const
{
    QStringList shown = saved_;
    for (const Change &waiting : pending_)
        shown = waiting(shown);
    return shown;
}

void HallOfFame::LoadScores()
{
    const ScoresStore::Table current = store().Read();
    // Shown before the throw, so the slots already hold the table the message speaks of.
    show(current.lines);
    if (current.fault.isEmpty())
        return;
    throw ScoresDamaged((current.fault + QStringLiteral(" Le tableau affiché est celui que le prochain record "
                                                        "enregistrera ; ce fichier sera alors mis de côté sous un autre "
                                                        "nom, jamais effacé."))
                            .toStdString());
}

void HallOfFame::SortScores()
{
    ::SortScores(Table);
}

bool HallOfFame::Ranks(int32_t Points)
{
    try {
        show(store().Read().lines);
    } catch (const PlatformError &) {
        show(saved_); // held by another program, or unreadable where nothing can be kept: the table shown
    }
    return Points > Table[RankedScores - 1].Points;
}

void HallOfFame::InsertScore(const QString &Name, int32_t Points)
{
    const QString name = SavableName(Name).left(MaxNameLength);
    change([this, name, Points](const QStringList &current) {
        // This can run several times for one record, for redisplays as well as save attempts, so
        // it starts from the lines it is given.
        std::array<Score, 11> table{};
        ReadTable(current, table);
        // The display line marks the new record until the sort has placed it.
        const QString mark = QStringLiteral("new");
        table[RankedScores] = {name, Points, mark};
        ::SortScores(table);
        // ReadTable gives the other entries 26-character lines, so only the new record carries the
        // mark. With 1000 points in slot 9, a new 1500 takes that slot and the old 1000 falls to
        // slot 10; a new 1000 stays in slot 10 and is dropped.
        if (table[RankedScores].Line == mark)
            dropped_.push_back(QStringLiteral("Les %1 points de « %2 »").arg(Points).arg(name));
        // The ten lines returned leave out slot 10, and ReadTable does not fill it, so the entry
        // that fell out is copied here.
        Table[RankedScores] = table[RankedScores];
        return TableLines(table);
    });
}

void HallOfFame::ResetScores()
{
    // The lines passed in are ignored: records queued before the reset vanish with it, later ones
    // are sorted into the fresh table.
    change([](const QStringList &) { return DefaultScoreLines(); });
}

void HallOfFame::change(const Change &change)
{
    pending_.push_back(change);
    dropped_.clear();
    const bool saved = trySaving();
    if (!saved) {
        ReadTable(shownLines(), Table);
        retryLater(QuickRetry);
    }
}

bool HallOfFame::trySaving()
{
    if (pending_.empty())
        return true;
    const std::size_t taken = pending_.size();
    const auto takenEnd = pending_.begin() + static_cast<std::ptrdiff_t>(taken);
    ScoresStore::Attempt attempt;
    try {
        // The queue goes in as one save, oldest change first, each working on the result of the
        // one before. Redisplays run the same changes and may have filled dropped_, hence the
        // clearing.
        attempt = store().TryChange([&](QStringList current) {
            dropped_.clear(); // what this save itself finds
            for (std::size_t i = 0; i < taken; ++i)
                current = pending_[i](current);
            return current;
        });
    } catch (...) {
        // A save that failed is said, not tried again and again; the table
        // shown is the one on disk.
        pending_.erase(pending_.begin(), takenEnd);
        dropped_.clear();
        show(saved_);
        throw;
    }
    if (!attempt.saved) {
        noteBusy(attempt.heldByAnotherProgram);
        return false;
    }
    // Removed before show(), which replays what is still queued: a saved record left there would
    // appear twice.
    pending_.erase(pending_.begin(), takenEnd);
    show(*attempt.saved);
    quietSince_.reset();
    toldBusy_ = false;
    // Said with the folder free again.
    const std::vector<QString> dropped = std::exchange(dropped_, {});
    if (!attempt.putAside.isEmpty())
        say(attempt.putAside);
    for (const QString &record : dropped)
        say(QStringLiteral("%1 n'entrent plus au tableau des scores %2 : de meilleurs scores y ont été enregistrés "
                           "entre-temps.")
                .arg(record, ShownFileName(FilePath())));
    return true;
}

void HallOfFame::noteBusy(bool heldByAnotherProgram)
{
    const uint32_t now = GetTickCount();
    const std::string mark = store_.Mark();
    // Another copy's save is progress: the folder is only shared, not held.
    if (!quietSince_ || mark != quietMark_) {
        quietSince_ = now;
        quietMark_ = mark;
    }
    // toldBusy_ stays false when MayInterrupt refuses, so the next busy try asks again. During a
    // quit nothing is said here, as retry() has its own message at the deadline.
    if (toldBusy_ || quitBy_ || now - *quietSince_ < BusyForSeconds || (MayInterrupt && !MayInterrupt()))
        return;
    toldBusy_ = true;
    const QString folder = ShownFileName(store_.FolderPath());
    say(heldByAnotherProgram
            ? QStringLiteral("Le fichier %1 est tenu par un autre programme (un partage réseau, un outil de "
                             "synchronisation) : le tableau des scores affiché y sera enregistré dès qu'il sera "
                             "libre, au plus tard à la fermeture du jeu.")
                  .arg(ShownFileName(FilePath()))
            : QStringLiteral("Le dossier %1 est occupé par une autre copie de Nagix (peut-être arrêtée) : le tableau "
                             "des scores affiché y sera enregistré dès que le dossier sera libre, au plus tard à la "
                             "fermeture du jeu.")
                  .arg(folder));
}

void HallOfFame::retryLater(int milliseconds, bool overtake)
{
    if (retryDue_ && !overtake)
        return;
    retryDue_ = true;
    // The number disarms an overtaken call: if call 4 is waiting when 5 is asked for, 4 finds
    // retryNumber_ at 5 and does nothing.
    CallLater(milliseconds, [self = std::weak_ptr<HallOfFame *>(self_), number = ++retryNumber_] {
        if (const auto alive = self.lock(); alive && (*alive)->retryNumber_ == number)
            (*alive)->retry();
    });
}

void HallOfFame::retry()
{
    retryDue_ = false;
    bool done = true;
    try {
        done = trySaving();
    } catch (const PlatformError &error) {
        // trySaving() discards the changes it failed to save before it throws, so an empty queue
        // means nothing is left to wait for.
        done = pending_.empty();
        ReportError(error);
    }
    ReadTable(shownLines(), Table);
    if (OnShownChanged && done)
        OnShownChanged();
    if (quitBy_) {
        // The signed difference keeps the deadline right across a wrap of the tick count: with
        // quitBy_ at 16 and the count at 0xFFFFFFF0 it is -32, so not late.
        const bool late = static_cast<int32_t>(GetTickCount() - *quitBy_) >= 0;
        if (!pending_.empty() && !late) {
            retryLater(QuickRetry);
            return;
        }
        if (!pending_.empty()) {
            store_.LeaveLine();
            say(QStringLiteral("Le dossier %1 est resté occupé : les derniers changements du tableau des scores n'ont "
                               "pas pu y être enregistrés avant la fermeture.")
                    .arg(ShownFileName(store_.FolderPath())));
        }
        // The deadline and the callback are both cleared before the call, so a later retry cannot
        // run it again.
        quitBy_.reset();
        if (const std::function<void()> whenQuit = std::exchange(whenQuit_, {}))
            whenQuit();
        return;
    }
    if (!pending_.empty())
        retryLater(quietSince_ && GetTickCount() - *quietSince_ >= BusyForSeconds ? SlowRetry : QuickRetry);
}

void HallOfFame::SaveBeforeQuitting(std::function<void()> done)
{
    // A second request replaces the callback but keeps the first deadline. With nothing queued,
    // trySaving() returns true and the callback runs at the first retry.
    whenQuit_ = std::move(done);
    if (!quitBy_)
        quitBy_ = GetTickCount() + QuitPatience;
    retryLater(0, true); // a slow retry asked before is overtaken by this one
}
