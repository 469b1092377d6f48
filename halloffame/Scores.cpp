#include "app/Form1.h"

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
    throw EPlatformError(scoresPath().toStdString() + ", line " + std::to_string(line) + ": " + error.what());
}
} // namespace

void TForm1::LoadScores()
{
    const QStringList lines = LoadTextLines(scoresPath());
    for (int k = 0; k < RankedScores; ++k) {
        TScore &slot = HallOfFame[k];
        if (k >= lines.size())
            throw EPlatformError(scoresPath().toStdString() + " holds " + std::to_string(lines.size())
                                 + " lines instead of 10");
        int32_t points = 0;
        try {
            ParseScoreLine(lines[k], slot.Name, points);
        } catch (const EPlatformError &error) {
            scoresFileError(k + 1, error);
        }
        slot.Points = points;
        slot.Line = ScoreLine(k + 1, slot.Name, slot.Points);
    }
    DrawPageText();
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
    TScore &candidate = HallOfFame[RankedScores];
    candidate.Name = Name.left(MaxNameLength);
    candidate.Points = Points;
    SortScores();
    SaveScores();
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
