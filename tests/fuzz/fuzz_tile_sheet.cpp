// Tile sheets: any bytes as a ".bmp" file, loaded as the retro sheet and as
// the snake sheet, then every cell drawn from what loaded.
#include "fuzz/FuzzGame.h"

#include "platform/Errors.h"
#include "render/CellPictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzGame &fuzz = FuzzGame::Get();
    const QString path = fuzz.WriteInput("sheet.bmp", data, size);
    Drawing &drawing = fuzz.drawing();
    try {
        drawing.RetroSheet.LoadFromFile(path, RetroSheetSize);
    } catch (const PlatformError &) {
    }
    try {
        drawing.SnakeSheet.LoadFromFile(path, SnakeSheetSize);
    } catch (const PlatformError &) {
    }
    Playfield &field = fuzz.game().field;
    field.Level = 1;
    for (const uint8_t style : {StyleToons, Style8Bits}) {
        drawing.SetStyle(style);
        for (int x = 0; x < 37; ++x)
            drawing.DrawCell(field, x, 0);
    }
    return 0;
}
