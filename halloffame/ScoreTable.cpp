/*
 * Converts the score table between its three forms: "name=points" file lines, the slots in memory,
 * and the lines shown or spoken. ReadTable parses file lines into slots and builds their display
 * lines, SortScores places a new entry from slot 10, and TableLines turns the ranked slots back
 * into file lines. Damaged lines are reported to the caller while the rest of the table is still
 * read.
 */
#include "halloffame/ScoreTable.h"

#include "platform/Convert.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

#include <utility>

QString ScoreLine(int rank, const QString &name, int32_t points)
{
    // Each part overwrites as many template characters as it has, so the length stays 26: rank 1,
    // "Nagix" and 50000 give " 1. Nagix............50000". Ten name characters end at index 13 and
    // the longest 32-bit number starts at 15, so they never meet.
    QString line = QString::fromLatin1(ScoreLineTemplate);
    const QString rankText = QString::number(rank).rightJustified(2, QLatin1Char(' '));
    line.replace(0, 2, rankText.right(2));
    const QString shown = name.left(MaxNameLength);
    line.replace(4, shown.size(), shown);
    const QString pointsText = QString::number(points);
    line.replace(ScoreLineLength - pointsText.size(), pointsText.size(), pointsText);
    return line;
}

QString SpokenScoreLine(int rank, const Score &score)
{
    const QString points = QStringLiteral("%1 points").arg(score.Points);
    const QString name = score.Name.left(MaxNameLength);
    return QStringLiteral("%1. ").arg(rank) + (name.isEmpty() ? points : name + QStringLiteral(" : ") + points);
}

void SortScores(std::array<Score, 11> &table)
{
    for (int i = 0; i <= 9; ++i) {
        // Pass i brings the largest of slots i..10 into slot i. A 3500 in slot 10 below 4000,
        // 3000, 2000, 1000 takes the place of 3000, which then displaces 2000, which displaces
        // 1000 into slot 10.
        for (int j = 10; j >= i + 1; --j) {
            if (table[i].Points < table[j].Points)
                std::swap(table[i], table[j]);
        }
    }
}

void ParseScoreLine(const QString &line, QString &name, int32_t &points)
{
    // "a=b=300" splits into "a=b" and 300.
    const qsizetype equals = line.lastIndexOf(QLatin1Char('='));
    if (equals < 0) {
        name.clear();
        throw PlatformError("« " + line.toStdString() + " » n'a pas de « = » entre un nom et des points");
    }
    name = line.left(equals).left(MaxNameLength);
    points = StrToInt(line.mid(equals + 1));
}

QString SavableName(const QString &name)
{
    QString savable;
    savable.reserve(name.size());
    for (const QChar ch : name) {
        const QChar::Category kind = ch.category();
        // Tested before the code page: a line break might well survive encoding, yet it would
        // split the entry over two file lines.
        if (kind == QChar::Other_Control || kind == QChar::Separator_Line || kind == QChar::Separator_Paragraph)
            savable.append(QLatin1Char(' '));
        else if (DecodeWindows1252(EncodeWindows1252(QString(ch))) != QString(ch))
            savable.append(QLatin1Char('?'));
        else
            savable.append(ch);
    }
    return savable;
}

QStringList DefaultScoreLines()
{
    QStringList lines;
    for (int k = 0; k < RankedScores; ++k)
        lines << QStringLiteral("Nagix=%1").arg(k < 5 ? (5 - k) * 10000 : (10 - k) * 1000);
    return lines;
}

namespace {
// An error box quotes at most this much of a damaged line.
std::string shortened(const std::string &text)
{
    constexpr std::size_t MaxQuoted = 100;
    return text.size() <= MaxQuoted ? text : text.substr(0, MaxQuoted) + "...";
}
} // namespace

std::vector<std::string> ReadTable(const QStringList &lines, std::array<Score, 11> &table)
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
                // A line such as "Bob=12x" fails after the name was set, so the name is cleared
                // too and the slot is left empty.
                name.clear();
                points = 0;
            }
        }
        table[k] = {name, points, ScoreLine(k + 1, name, points)};
    }
    // Missing lines are reported once, by their total, not slot by slot.
    if (lines.size() < RankedScores)
        damaged.push_back(std::to_string(lines.size()) + " lignes au lieu de 10");
    return damaged;
}

QStringList TableLines(const std::array<Score, 11> &table)
{
    QStringList lines;
    for (int k = 0; k < RankedScores; ++k)
        lines << table[k].Name + QLatin1Char('=') + QString::number(table[k].Points);
    return lines;
}
