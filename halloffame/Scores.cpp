#include "app/Form1.h"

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

void TForm1::LoadScores()
{
    const QStringList lines = LoadTextLines(scoresPath());
    // A line that does not read costs only its own entry: it shows empty
    // with 0 points, the other entries load, and the error names each
    // damaged line. The file itself is left as it is until the next record
    // saves the table whole.
    std::vector<std::string> damaged;
    for (int k = 0; k < RankedScores && k < lines.size(); ++k) {
        TScore &slot = HallOfFame[k];
        QString name;
        int32_t points = 0;
        try {
            ParseScoreLine(lines[k], name, points);
        } catch (const EPlatformError &error) {
            damaged.push_back("line " + std::to_string(k + 1) + ": " + shortened(error.what()));
            name.clear();
            points = 0;
        }
        slot.Name = name;
        slot.Points = points;
        slot.Line = ScoreLine(k + 1, slot.Name, slot.Points);
    }
    for (int k = static_cast<int>(lines.size()); k < RankedScores; ++k)
        HallOfFame[k] = {QString(), 0, ScoreLine(k + 1, QString(), 0)};
    if (lines.size() < RankedScores)
        damaged.push_back(std::to_string(lines.size()) + " lines instead of 10");
    DrawPageText();
    if (damaged.empty())
        return;
    std::string message = scoresPath().toStdString() + ": ";
    for (std::size_t i = 0; i < damaged.size(); ++i)
        message += (i > 0 ? "; " : "") + damaged[i];
    throw EPlatformError(message + ". The entries that could be read are kept.");
}

void TForm1::RemoveStaleScoreSaves()
{
    RemoveStaleSaveFiles(scoresPath(), ProcessStartTime());
}

void TForm1::SaveScores()
{
    QStringList lines;
    for (int k = 0; k < RankedScores; ++k)
        lines << HallOfFame[k].Name + QLatin1Char('=') + QString::number(HallOfFame[k].Points);
    SaveTextLines(scoresPath(), lines);
}

void TForm1::SortScores()
{
    ::SortScores(HallOfFame);
}

void TForm1::InsertScore(const QString &Name, int32_t Points)
{
    const std::array<TScore, 11> onDisk = HallOfFame;
    TScore &candidate = HallOfFame[RankedScores];
    candidate.Name = SavableName(Name).left(MaxNameLength);
    candidate.Points = Points;
    SortScores();
    try {
        SaveScores();
    } catch (const EPlatformError &) {
        // Nothing was saved: the table stays the one on disk.
        HallOfFame = onDisk;
        throw;
    }
    LoadScores();
    DrawPageText();
}

void TForm1::ResetdesScores1Click()
{
    for (int k = 0; k < RankedScores; ++k) {
        HallOfFame[k].Name = QStringLiteral("Nagix");
        // 50000 down to 10000, then 5000 down to 1000.
        HallOfFame[k].Points = k < 5 ? (5 - k) * 10000 : (10 - k) * 1000;
    }
    SaveScores();
    LoadScores();
    FillPage();
    DrawPageText();
}
