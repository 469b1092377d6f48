// The instructions: any bytes as "instructions.txt", each page filled and
// drawn in both styles.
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
    for (const uint8_t style : {StyleToons, Style8Bits}) {
        form.SetStyle(style);
        for (uint8_t page = 1; page <= 4; ++page) {
            form.Mode = page;
            form.FillPage();
            form.DrawPageText();
        }
    }
    return 0;
}
