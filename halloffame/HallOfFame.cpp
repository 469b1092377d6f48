#include "halloffame/HallOfFame.h"

#include "halloffame/ScoreTable.h"
#include "platform/Errors.h"
#include "platform/FileName.h"
#include "platform/System.h"

#include <QFileInfo>

#include <memory>
#include <string>
#include <vector>

namespace {
// An error box quotes at most this much of a damaged line.
std::string shortened(const std::string &text)
{
    constexpr std::size_t MaxQuoted = 100;
    return text.size() <= MaxQuoted ? text : text.substr(0, MaxQuoted) + "...";
}

// Reads lines into slots 0..9: a line that does not read, or a missing
// one, leaves its slot empty with 0 points. Returns what was damaged.
std::vector<std::string> readTable(const QStringList &lines, std::array<Score, 11> &table)
{
    std::vector<std::string> damaged;
    for (int k = 0; k < RankedScores; ++k) {
        QString name;
        int32_t points = 0;
        if (k < lines.size()) {
            try {
                ParseScoreLine(lines[k], name, points);
            } catch (const PlatformError &error) {
                damaged.push_back("ligne " + std::to_string(k + 1) + " : " + shortened(error.what()));
                name.clear();
                points = 0;
            }
        }
        table[k] = {name, points, ScoreLine(k + 1, name, points)};
    }
    if (lines.size() < RankedScores)
        damaged.push_back(std::to_string(lines.size()) + " lignes au lieu de 10");
    return damaged;
}

QStringList fileLines(const std::array<Score, 11> &table)
{
    QStringList lines;
    for (int k = 0; k < RankedScores; ++k)
        lines << table[k].Name + QLatin1Char('=') + QString::number(table[k].Points);
    return lines;
}
} // namespace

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

void HallOfFame::LoadScores()
{
    const QStringList lines = store().Read();
    // A line that does not read costs only its own entry: it shows empty
    // with 0 points, the other entries load, and the error names each
    // damaged line. The file itself is left as it is until the next record
    // saves the table whole.
    saved_ = lines;
    const std::vector<std::string> damaged = readTable(lines, Table);
    if (damaged.empty())
        return;
    std::string message = "Le fichier " + ShownFileName(FilePath()).toStdString() + " est abîmé : ";
    for (std::size_t i = 0; i < damaged.size(); ++i)
        message += (i > 0 ? " ; " : "") + damaged[i];
    throw ScoresDamaged(message + ". Les entrées lisibles sont gardées, les autres restent vides jusqu'au prochain record.");
}

void HallOfFame::showSaved(const QStringList &lines)
{
    saved_ = lines;
    readTable(lines, Table);
}

void HallOfFame::waitsForTheFolder()
{
    QStringList shown = saved_;
    for (const Change &waiting : pending_)
        shown = waiting(shown);
    readTable(shown, Table);
    if (toldBusy_)
        return;
    toldBusy_ = true;
    ReportError(PlatformError(QStringLiteral("Le dossier %1 est occupé par une autre copie de Nagix (peut-être "
                                             "arrêtée) : le tableau des scores affiché y sera enregistré dès que le "
                                             "dossier sera libre, au plus tard à la fermeture du jeu.")
                                  .arg(ShownFileName(QFileInfo(FilePath()).path() + QLatin1Char('/')))
                                  .toStdString()));
}

void HallOfFame::SortScores()
{
    ::SortScores(Table);
}

bool HallOfFame::Ranks(int32_t Points)
{
    QStringList current;
    try {
        current = store().Read();
    } catch (const PlatformError &) {
        current = saved_; // a file the next save puts aside: the table shown
    }
    for (const Change &waiting : pending_)
        current = waiting(current);
    std::array<Score, 11> table{};
    readTable(current, table);
    return Points > table[RankedScores - 1].Points;
}

bool HallOfFame::InsertScore(const QString &Name, int32_t Points)
{
    // Kept by the change, which may run later, once a busy folder is free.
    const auto ranked = std::make_shared<bool>(true);
    const auto insert = [this, ranked, name = SavableName(Name).left(MaxNameLength), Points](const QStringList &current) {
        std::array<Score, 11> table{};
        readTable(current, table);
        // The display line marks the new record until the sort has placed it.
        const QString mark = QStringLiteral("new");
        table[RankedScores] = {name, Points, mark};
        ::SortScores(table);
        *ranked = table[RankedScores].Line != mark;
        Table[RankedScores] = table[RankedScores];
        return fileLines(table);
    };
    change(insert);
    return *ranked;
}

void HallOfFame::ResetScores()
{
    change([](const QStringList &) { return DefaultScoreLines(); });
}

bool HallOfFame::change(const Change &change)
{
    pending_.push_back(change);
    // Long enough for another copy's save (a write and a flush to disk),
    // short enough that a stopped copy costs the player little.
    constexpr uint32_t Patience = 2000; // milliseconds
    return savePending(Patience, true);
}

void HallOfFame::SavePending()
{
    try {
        savePending(0, false);
    } catch (const PlatformError &error) {
        ReportError(error);
    }
}

void HallOfFame::SaveBeforeQuitting()
{
    constexpr uint32_t Patience = 3000; // milliseconds; then the game ends anyway
    if (saving_ || pending_.empty())
        return; // the wait under way saves it, or gives it to the last call
    try {
        if (savePending(Patience, false))
            return;
    } catch (const PlatformError &error) {
        ReportError(error);
        return;
    }
    ReportError(PlatformError(QStringLiteral("Le dossier %1 est resté occupé par une autre copie de Nagix : les "
                                             "derniers changements du tableau des scores n'ont pas pu y être "
                                             "enregistrés avant la fermeture.")
                                  .arg(ShownFileName(QFileInfo(FilePath()).path() + QLatin1Char('/')))
                                  .toStdString()));
}

bool HallOfFame::savePending(uint32_t patience, bool answerEvents)
{
    // A change asked while another waits (a menu used meanwhile) joins the
    // queue; the waiting one saves it too.
    if (saving_)
        return false;
    saving_ = true;
    const struct Done {
        bool &saving;
        ~Done() { saving = false; }
    } done{saving_};
    constexpr int Step = 20; // milliseconds between two looks at the folder
    std::optional<uint32_t> busySince; // the clock is read only once the folder was found busy
    while (!pending_.empty()) {
        const std::size_t taken = pending_.size();
        std::optional<QStringList> saved;
        try {
            saved = store().TryChange([&](QStringList current) {
                for (std::size_t i = 0; i < taken; ++i)
                    current = pending_[i](current);
                return current;
            });
        } catch (...) {
            // A save that failed is said, not tried again and again.
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(taken));
            throw;
        }
        if (saved) {
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(taken));
            showSaved(*saved);
            continue;
        }
        if (!busySince)
            busySince = GetTickCount();
        if (GetTickCount() - *busySince >= patience) {
            store().LeaveLine();
            waitsForTheFolder();
            return false;
        }
        Sleep(Step);
        if (answerEvents)
            ProcessMessages();
    }
    toldBusy_ = false;
    return true;
}
