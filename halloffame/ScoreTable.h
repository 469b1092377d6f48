#pragma once

#include "halloffame/Score.h"

#include <QStringList>

#include <array>
#include <string>
#include <vector>

// "  . ......................": rank in columns 1-2, the name from column 5,
// the points right-aligned to column 26, full stops between.
inline constexpr char ScoreLineTemplate[] = "  . ......................";
inline constexpr int ScoreLineLength = 26;

QString ScoreLine(int rank, const QString &name, int32_t points);
// The line as a screen reader says it, "1. Nagix : 50000 points": the full
// stops between would be read out one by one.
QString SpokenScoreLine(int rank, const Score &score);

// Orders the 11 slots by descending points. No record is exchanged with one
// of equal points, so a new record lands below the equal scores already in
// the table (an equal score is no record).
void SortScores(std::array<Score, 11> &table);

// A scores file line "name=points": the points follow the last "=", so a name
// holding "=" reads back. Raises PlatformError for a line without "=" or
// with points that are not a 32-bit integer; name is set before the points
// are read.
void ParseScoreLine(const QString &line, QString &name, int32_t &points);

// A name as the scores file keeps it, so that it reads back the same: a line
// break, carriage return or any other control character becomes a space,
// and a character the file's code page cannot hold becomes "?", as a save
// would write it.
QString SavableName(const QString &name);

// The table of a new installation, as file lines: "Nagix" ten times, with
// 50000 down to 10000, then 5000 down to 1000.
QStringList DefaultScoreLines();

// Reads file lines into slots 0..9 with their display lines: a line that
// does not read, or a missing one, leaves its slot empty with 0 points.
// Returns what was damaged ("ligne 3 : ..."), empty for a sound table.
std::vector<std::string> ReadTable(const QStringList &lines, std::array<Score, 11> &table);

// Slots 0..9 as file lines.
QStringList TableLines(const std::array<Score, 11> &table);
