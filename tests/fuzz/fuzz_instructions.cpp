// The instructions: any bytes as "instructions.txt", each page filled and
// drawn.
#include "fuzz/FuzzGame.h"

#include "platform/Errors.h"
#include "platform/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzGame &fuzz = FuzzGame::Get();
    const QString path = fuzz.WriteInput("instructions.txt", data, size);
    Drawing &drawing = fuzz.drawing();
    try {
        drawing.Instructions = LoadTextLines(path);
    } catch (const PlatformError &) {
        drawing.Instructions.clear();
    }
    // One style per input, by its length: both are reached, each page is
    // filled and drawn once.
    drawing.SetStyle(size % 2 == 0 ? Style8Bits : StyleToons);
    Game &game = fuzz.game();
    for (uint8_t page = 1; page <= 4; ++page) {
        game.Mode = page;
        fuzz.screen().FillPage();
        if (drawing.Style == Style8Bits)
            fuzz.screen().DrawPageText();
    }
    return 0;
}
