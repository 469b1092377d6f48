/*
 * Small builders turn column and character pairs into level rows, and rows into a level list that
 * the fixtures write to disk.
 */
#include "support/Levels.h"

#include "model/CellCodes.h"

QString Row(std::initializer_list<std::pair<int, char>> cells)
{
    QString row(FieldWidth, QLatin1Char(' '));
    // Columns must lie from 0 to FieldWidth - 1; a column given twice keeps its last character.
    for (const auto &[x, c] : cells)
        row[x] = QLatin1Char(c);
    return row;
}

QStringList RowsFrom(int top, const QStringList &rows)
{
    QStringList all;
    for (int y = 0; y < top; ++y)
        all << QString();
    return all + rows;
}

QStringList StartRow(std::initializer_list<std::pair<int, char>> cells)
{
    return RowsFrom(12, {Row(cells)});
}

// GoogleTest uses this to print cells in failed comparisons, as "(10,12)".
std::ostream &operator<<(std::ostream &out, const Cell &cell)
{
    return out << "(" << cell.x << "," << cell.y << ")";
}
