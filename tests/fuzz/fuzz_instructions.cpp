// The instructions: any bytes as "instructions.txt", each page filled and
// drawn.
#include "fuzz/FuzzForm.h"

#include "platform/Errors.h"
#include "platform/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzForm &fuzz = FuzzForm::Get();
    const QString path = fuzz.WriteInput("instructions.txt", data, size);
    TForm1 &form = fuzz.Form();
    try {
        *form.Instructions = LoadTextLines(path);
    } catch (const EPlatformError &) {
        form.Instructions->clear();
    }
    // One style per input, by its length: both are reached, each page is
    // filled and drawn once.
    form.SetStyle(size % 2 == 0 ? Style8Bits : StyleToons);
    for (uint8_t page = 1; page <= 4; ++page) {
        form.Mode = page;
        form.FillPage();
        if (form.Style == Style8Bits)
            form.DrawPageText();
    }
    return 0;
}
