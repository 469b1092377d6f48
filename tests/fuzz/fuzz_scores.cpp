// The scores file: any bytes as "scores.txt", loaded and shown, then a
// record checked against it and saved over it (the damaged file put aside).
#include "fuzz/FuzzGame.h"

#include "platform/Errors.h"

#include <QDir>
#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzGame &fuzz = FuzzGame::Get();
    fuzz.WriteInput("scores.txt", data, size);
    Game &game = fuzz.game();
    fuzz.drawing().SetStyle(Style8Bits); // the page text is drawn once, by the load
    try {
        game.LoadScores();
    } catch (const PlatformError &) {
    }
    game.Mode = 0;
    fuzz.screen().FillPage();
    try {
        if (game.hallOfFame.Ranks(123456))
            game.InsertScore(QStringLiteral("Fuzz"), 123456);
    } catch (const PlatformError &) {
    }
    // What was put aside goes, so every input starts from the same folder.
    QDir folder(QFileInfo(game.hallOfFame.FilePath()).path());
    for (const QString &aside : folder.entryList({QStringLiteral("scores.txt.damaged*")}, QDir::AllEntries | QDir::Hidden))
        QFileInfo(folder.filePath(aside)).isDir() ? QDir(folder.filePath(aside)).removeRecursively()
                                                  : folder.remove(aside);
    return 0;
}
