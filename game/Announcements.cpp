/*
 * Builds each French sentence from its arguments alone, so calls can come in any order. Player
 * arguments are indexes from 0, spoken from 1: index 0 gives "joueur 1". The sentences for a
 * record share their wording, and the table's lines come from SpokenScoreLine.
 */
#include "game/Announcements.h"

#include "halloffame/ScoreTable.h"

#include <algorithm>

namespace {
constexpr int TopLines = 3;

QString playerName(int player)
{
    return QStringLiteral("joueur %1").arg(player + 1);
}
} // namespace

QString TurnText(int player)
{
    return QStringLiteral("Au tour du ") + playerName(player);
}

QString LifeLostText(int player, int32_t livesLeft)
{
    // The count is the one after the loss; 0 and 1 need their own wording, while 2 gives "il en
    // reste 2".
    const QString left = livesLeft == 0   ? QStringLiteral("il n'en reste aucune")
                         : livesLeft == 1 ? QStringLiteral("il en reste une")
                                          : QStringLiteral("il en reste %1").arg(livesLeft);
    return QStringLiteral("Joueur %1 : une vie perdue, %2.").arg(player + 1).arg(left);
}

QString ExtraLifeText(int player)
{
    return QStringLiteral("Une vie de plus pour le ") + playerName(player) + QStringLiteral(" !");
}

QString TimeRunningOutText()
{
    return QStringLiteral("Plus que dix secondes !");
}

QString LevelDoneText(int32_t bonus)
{
    return QStringLiteral("Niveau terminé : bonus de %1 points.").arg(bonus);
}

QString RecordText(int player)
{
    return QStringLiteral("Nouveau record du ") + playerName(player) + QStringLiteral(" !");
}

QString GameOverText(int recordOf)
{
    return QStringLiteral("Partie terminée. ") + RecordText(recordOf);
}

QString NoRecordText()
{
    return QStringLiteral("Partie terminée, sans nouveau record.");
}

QString NewTableText(const HallOfFame &table, int32_t points)
{
    int last = TopLines;
    // Runs through every rank without stopping, so among equal scores the lowest one sets the end:
    // points found at ranks 4 and 5 give five lines, at rank 2 still three.
    for (int rank = 1; rank <= RankedScores; ++rank) {
        if (table[rank - 1].Points == points)
            last = std::max(last, rank);
    }
    QStringList lines{QStringLiteral("Hall of fames")};
    for (int rank = 1; rank <= last; ++rank)
        lines << SpokenScoreLine(rank, table[rank - 1]);
    return lines.join(QStringLiteral(". ")) + QLatin1Char('.');
}
