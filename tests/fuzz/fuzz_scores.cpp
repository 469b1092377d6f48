// The scores file: any bytes as "scores.txt", loaded and shown.
#include "fuzz/FuzzGame.h"

#include "platform/Errors.h"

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
    return 0;
}
