#include "halloffame/HallOfFame.h"

#include "halloffame/ScoreTable.h"
#include "halloffame/ScoresLocation.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

#include <string>
#include <vector>

namespace {
QString scoresPath()
{
    return ScoresFile();
}

// An error box quotes at most this much of a damaged line.
std::string shortened(const std::string &text)
{
    constexpr std::size_t MaxQuoted = 100;
    return text.size() <= MaxQuoted ? text : text.substr(0, MaxQuoted) + "...";
}
} // namespace

void HallOfFame::LoadScores()
{
    const QStringList lines = LoadTextLines(scoresPath());
    // A line that does not read costs only its own entry: it shows empty
    // with 0 points, the other entries load, and the error names each
    // damaged line. The file itself is left as it is until the next record
    // saves the table whole.
    std::vector<std::string> damaged;
    for (int k = 0; k < RankedScores && k < lines.size(); ++k) {
        Score &slot = Table[k];
        QString name;
        int32_t points = 0;
        try {
            ParseScoreLine(lines[k], name, points);
        } catch (const PlatformError &error) {
            damaged.push_back("line " + std::to_string(k + 1) + ": " + shortened(error.what()));
            name.clear();
            points = 0;
        }
        slot.Name = name;
        slot.Points = points;
        slot.Line = ScoreLine(k + 1, slot.Name, slot.Points);
    }
    for (int k = static_cast<int>(lines.size()); k < RankedScores; ++k)
        Table[k] = {QString(), 0, ScoreLine(k + 1, QString(), 0)};
    if (lines.size() < RankedScores)
        damaged.push_back(std::to_string(lines.size()) + " lines instead of 10");
    if (damaged.empty())
        return;
    std::string message = scoresPath().toStdString() + ": ";
    for (std::size_t i = 0; i < damaged.size(); ++i)
        message += (i > 0 ? "; " : "") + damaged[i];
    throw ScoresDamaged(message + ". The entries that could be read are kept.");
}

void HallOfFame::RemoveStaleScoreSaves() const
{
    RemoveStaleSaveFiles(scoresPath(), ProcessStartTime());
}

void HallOfFame::SaveScores() const
{
    QStringList lines;
    for (int k = 0; k < RankedScores; ++k)
        lines << Table[k].Name + QLatin1Char('=') + QString::number(Table[k].Points);
    SaveTextLines(scoresPath(), lines);
}

void HallOfFame::SortScores()
{
    ::SortScores(Table);
}

void HallOfFame::InsertScore(const QString &Name, int32_t Points)
{
    const std::array<Score, 11> onDisk = Table;
    Score &candidate = Table[RankedScores];
    candidate.Name = SavableName(Name).left(MaxNameLength);
    candidate.Points = Points;
    SortScores();
    try {
        SaveScores();
    } catch (const PlatformError &) {
        // Nothing was saved: the table stays the one on disk.
        Table = onDisk;
        throw;
    }
    LoadScores();
}

void HallOfFame::ResetScores()
{
    for (int k = 0; k < RankedScores; ++k) {
        Table[k].Name = QStringLiteral("Nagix");
        // 50000 down to 10000, then 5000 down to 1000.
        Table[k].Points = k < 5 ? (5 - k) * 10000 : (10 - k) * 1000;
    }
    SaveScores();
    LoadScores();
}
