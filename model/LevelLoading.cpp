#include "model/Playfield.h"

#include "model/LevelShapes.h"
#include "platform/AppDir.h"
#include "platform/Errors.h"
#include "platform/FileName.h"
#include "platform/Random.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <limits>

namespace {
constexpr int LevelCount = 5;
constexpr int MaxFood = std::numeric_limits<uint8_t>::max();

QString levelFileName(int32_t level)
{
    return QStringLiteral("L%1.txt").arg(level);
}

// FoodTotal and FoodLeft are bytes: a level with more food would wrap them,
// end with food left and give a negative food bonus.
void checkFoodCount(const QString &path, const CharGrid &map)
{
    int food = 0;
    for (const auto &column : map)
        food += static_cast<int>(std::count(column.begin(), column.end(), 'P'));
    if (food > MaxFood)
        throw FileRefused("Le niveau " + ShownFileName(path).toStdString() + " contient " + std::to_string(food)
                           + " cases de nourriture ; un niveau en contient au plus " + std::to_string(MaxFood)
                           + ".");
}
} // namespace

void Playfield::LoadLevel(int32_t levelsDone)
{
    Level = levelsDone % LevelCount + 1;
    FoodTotal = 0;
    coded_.known = false; // the level is written over the snake's cells

    // A level file that cannot be read is not reported: the rows it could
    // not give keep the previous level's characters. A short line leaves the
    // rest of its row as floor. A file the game refuses (a special file, one
    // far too large, or more food than the food counters hold) is reported,
    // and the level goes on as one that could not be read.
    const QString path = AppDirFile(levelFileName(Level));
    try {
        const QStringList lines = LoadTextLines(path);
        CharGrid next = LevelMap;
        for (int y = 0; y < FieldHeight && y < lines.size(); ++y) {
            const QString &line = lines[y];
            for (int x = 0; x < FieldWidth; ++x) {
                next[x][y] = x < line.size() ? static_cast<char>(line[x].unicode() <= 0xFF ? line[x].unicode() : '?')
                                             : ' ';
            }
        }
        checkFoodCount(path, next);
        LevelMap = next;
    } catch (const FileRefused &refused) {
        ReportError(FileRefused(std::string(refused.what()) + " Nagix garde le plan du niveau précédent."));
    } catch (const PlatformError &) {
    }

    for (int x = 0; x < FieldWidth; ++x) {
        for (int y = 0; y < FieldHeight; ++y) {
            char &c = LevelMap[x][y];
            if (c == 'S') {
                c = ' ';
                StartX = x;
                StartY = y;
            }
            switch (c) {
            case ' ': Grid[x][y] = CellEmpty; break;
            case '0': Grid[x][y] = BlockFromDraw(Random(BlockDrawRange)); break;
            case '*': Grid[x][y] = CornerShape(LevelMap, x, y); break;
            case 'O': Grid[x][y] = EdgeShape(LevelMap, x, y); break;
            case 'P':
                Grid[x][y] = static_cast<CellCode>(Level + 13);
                ++FoodTotal;
                break;
            default: break; // no meaning: the cell keeps its code
            }
            cellChanged(x, y);
        }
    }
    FoodLeft = FoodTotal;
}
