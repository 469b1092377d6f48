// The scores file: any bytes as "scores.txt", loaded and shown.
#include "fuzz/FuzzForm.h"

#include "platform/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzForm &fuzz = FuzzForm::Get();
    fuzz.WriteInput("scores.txt", data, size);
    TForm1 &form = fuzz.Form();
    form.SetStyle(Style8Bits); // the page text is drawn once, by the load
    try {
        form.LoadScores();
    } catch (const EPlatformError &) {
    }
    form.Mode = 0;
    form.FillPage();
    return 0;
}
