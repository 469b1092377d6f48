#include "halloffame/HallOfFame.h"

#include "halloffame/ScoreTable.h"
#include "halloffame/ScoresLocation.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

namespace {
QString scoresPath()
{
    return ScoresFile();
}

[[noreturn]] void scoresFileError(int line, const std::exception &error)
{
    throw PlatformError(scoresPath().toStdString() + ", line " + std::to_string(line) + ": " + error.what());
}
} // namespace

void HallOfFame::LoadScores()
{
    const QStringList lines = LoadTextLines(scoresPath());
    for (int k = 0; k < RankedScores; ++k) {
        Score &slot = Table[k];
        if (k >= lines.size())
            throw PlatformError(scoresPath().toStdString() + " holds " + std::to_string(lines.size())
                                 + " lines instead of 10");
        int32_t points = 0;
        try {
            ParseScoreLine(lines[k], slot.Name, points);
        } catch (const PlatformError &error) {
            scoresFileError(k + 1, error);
        }
        slot.Points = points;
        slot.Line = ScoreLine(k + 1, slot.Name, slot.Points);
    }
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
    Score &candidate = Table[RankedScores];
    candidate.Name = Name.left(MaxNameLength);
    candidate.Points = Points;
    SortScores();
    SaveScores();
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
