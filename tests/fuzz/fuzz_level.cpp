// Level files: any bytes as "L1.txt", loaded as the first level.
#include "fuzz/FuzzForm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzForm &fuzz = FuzzForm::Get();
    fuzz.WriteInput("L1.txt", data, size);
    TForm1 &form = fuzz.Form();
    form.SetLevelsDone(0, 0);
    form.LoadLevel();
    return 0;
}
