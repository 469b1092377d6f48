// Level files: any bytes as "L1.txt", loaded as the first level.
#include "fuzz/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzGame &fuzz = FuzzGame::Get();
    fuzz.WriteInput("L1.txt", data, size);
    Game &game = fuzz.game();
    // The cells are coded and drawn as ever, into a picture without pixels:
    // copying them would only slow the search.
    fuzz.drawing().PlayBitmap.SetSize(0, 0);
    game.SetLevelsDone(0, 0);
    game.LoadLevel();
    return 0;
}
