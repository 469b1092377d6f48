// Intro layouts: any bytes as "intro.txt" and "intro8.txt", each drawn in
// its style.
#include "fuzz/FuzzForm.h"

#include "platform/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzForm &fuzz = FuzzForm::Get();
    fuzz.WriteInput("intro.txt", data, size);
    fuzz.WriteInput("intro8.txt", data, size);
    TForm1 &form = fuzz.Form();
    // Every cell is read and drawn as ever, into a picture without pixels,
    // under an empty page: copying pixels and drawing text would only slow
    // the search.
    form.IntroBitmap->SetSize(0, 0);
    form.PageLines->clear();
    for (const uint8_t style : {StyleToons, Style8Bits}) {
        form.SetStyle(style);
        try {
            form.DrawIntroBackground();
        } catch (const EPlatformError &) {
        }
    }
    return 0;
}
