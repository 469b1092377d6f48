#include "model/Playfield.h"

#include "model/LevelShapes.h"
#include "platform/AppDir.h"
#include "platform/Errors.h"
#include "platform/Random.h"
#include "platform/TextFile.h"

namespace {
constexpr int LevelCount = 5;

QString levelFileName(int32_t level)
{
    return QStringLiteral("L%1.txt").arg(level);
}
} // namespace

void Playfield::LoadLevel(int32_t levelsDone)
{
    Level = levelsDone % LevelCount + 1;
    FoodTotal = 0;

    // A level file that cannot be read is not reported: the rows it could
    // not give keep the previous level's characters. A short line leaves the
    // rest of its row as floor.
    try {
        const QStringList lines = LoadTextLines(AppDirFile(levelFileName(Level)));
        for (int y = 0; y < FieldHeight && y < lines.size(); ++y) {
            const QString &line = lines[y];
            for (int x = 0; x < FieldWidth; ++x) {
                LevelMap[x][y] = x < line.size() ? static_cast<char>(line[x].unicode() <= 0xFF ? line[x].unicode() : '?')
                                                 : ' ';
            }
        }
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
