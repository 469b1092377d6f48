#pragma once

#include "support/Fixture.h"

#include <cstddef>
#include <cstdint>

// The game's window on a fake desktop, made once per fuzzing run, with its
// data folder: each input is written into the file a loader reads, then the
// loader runs. Errors are the loaders' answer to bad input; only a crash, a
// sanitizer finding or a hang is a fault.
class FuzzForm {
public:
    static FuzzForm &Get();
    TForm1 &Form() { return *form_; }
    // Writes the input as the data file `name` and returns its full path.
    QString WriteInput(const char *name, const uint8_t *data, size_t size);

private:
    FuzzForm();
    FixtureDir dir_;
    FakeSystem system_;
    RecordingSound sound_;
    std::unique_ptr<TForm1> form_;
};
