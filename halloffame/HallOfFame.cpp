#include "halloffame/HallOfFame.h"

#include "halloffame/ScoreTable.h"
#include "platform/Errors.h"
#include "platform/FileName.h"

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
    readTable(lines, Table);
}

void HallOfFame::SaveScores()
{
    const QStringList lines = fileLines(Table);
    showSaved(store().Change([&](const QStringList &) { return lines; }));
}

void HallOfFame::SortScores()
{
    ::SortScores(Table);
}

void HallOfFame::InsertScore(const QString &Name, int32_t Points)
{
    Score dropped;
    const QStringList saved = store().Change([&](const QStringList &current) {
        std::array<Score, 11> table{};
        readTable(current, table);
        table[RankedScores] = {SavableName(Name).left(MaxNameLength), Points, QString()};
        ::SortScores(table);
        dropped = table[RankedScores];
        return fileLines(table);
    });
    showSaved(saved);
    Table[RankedScores] = dropped;
}

void HallOfFame::ResetScores()
{
    std::array<Score, 11> table{};
    for (int k = 0; k < RankedScores; ++k) {
        // 50000 down to 10000, then 5000 down to 1000.
        table[k] = {QStringLiteral("Nagix"), k < 5 ? (5 - k) * 10000 : (10 - k) * 1000, QString()};
    }
    showSaved(store().Change([&](const QStringList &) { return fileLines(table); }));
}
