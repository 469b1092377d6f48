// Tile sheets: any bytes as a ".bmp" file, loaded as the retro sheet and as
// the snake sheet, then every cell drawn from what loaded.
#include "fuzz/FuzzForm.h"

#include "platform/Errors.h"
#include "render/CellPictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzForm &fuzz = FuzzForm::Get();
    const QString path = fuzz.WriteInput("sheet.bmp", data, size);
    TForm1 &form = fuzz.Form();
    try {
        form.RetroSheet->LoadFromFile(path, RetroSheetSize);
    } catch (const EPlatformError &) {
    }
    try {
        form.SnakeSheet->LoadFromFile(path, SnakeSheetSize);
    } catch (const EPlatformError &) {
    }
    form.Level = 1;
    for (const uint8_t style : {StyleToons, Style8Bits}) {
        form.SetStyle(style);
        for (int x = 0; x < 37; ++x)
            form.DrawCell(x, 0);
    }
    return 0;
}
