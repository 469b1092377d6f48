// Intro layouts: any bytes as "intro.txt" and "intro8.txt", each drawn in
// its style.
#include "fuzz/FuzzGame.h"

#include "platform/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzGame &fuzz = FuzzGame::Get();
    fuzz.WriteInput("intro.txt", data, size);
    fuzz.WriteInput("intro8.txt", data, size);
    Drawing &drawing = fuzz.drawing();
    // Every cell is read and picked as ever.
    drawing.PageLines.clear();
    for (const uint8_t style : {StyleToons, Style8Bits}) {
        drawing.SetStyle(style);
        try {
            drawing.LoadIntroBackground();
        } catch (const PlatformError &) {
        }
    }
    return 0;
}
