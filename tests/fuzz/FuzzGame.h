#pragma once

#include "support/CoreFixture.h"
#include "support/FakeScreen.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// The game on a fake screen and a fake desktop, without any widget, made
// once per fuzzing run with its data folder: each input is written into the
// file a loader reads, then the loader runs. Errors are the loaders' answer
// to bad input; only a crash, a sanitizer finding or a hang is a fault.
class FuzzGame {
public:
    static FuzzGame &Get();
    Game &game() { return *game_; }
    Drawing &drawing() { return screen_.drawing; }
    FakeScreen &screen() { return screen_; }
    // Writes the input as the data file `name` and returns its full path.
    QString WriteInput(const char *name, const uint8_t *data, size_t size);

private:
    FuzzGame();
    FixtureDir dir_;
    FakeSystem system_;
    SoundLog sound_;
    FakeScreen screen_{sound_};
    std::unique_ptr<Game> game_;
};
