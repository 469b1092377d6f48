// Level files: any bytes as "L1.txt", loaded as the first level.
#include "fuzz/FuzzForm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzForm &fuzz = FuzzForm::Get();
    fuzz.WriteInput("L1.txt", data, size);
    TForm1 &form = fuzz.Form();
    // The cells are coded and drawn as ever, into a picture without pixels:
    // copying them would only slow the search.
    form.PlayBitmap->SetSize(0, 0);
    form.SetLevelsDone(0, 0);
    form.LoadLevel();
    return 0;
}
