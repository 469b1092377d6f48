#pragma once

#include "app/MainWindow.h"
#include "app/Sound.h"
#include "platform/System.h"

#include <memory>

// A desktop for benchmarks: the clock moves only when told and every sleep
// only moves it, but waiting events are really handled (paints, label
// updates), as in the pump of every game step. No key is ever down.
class BenchSystem final : public System {
public:
    uint32_t now = 0;
    uint32_t TickCount() override { return now; }
    void Sleep(int milliseconds) override { now += static_cast<uint32_t>(milliseconds); }
    void ProcessMessages() override;
    bool KeyIsDown(int) override { return false; }
    void DiscardQueuedKeys() override {}
    void CallLater(int, std::function<void()>) override {} // nothing waits for a busy folder here
};

class Mute final : public SoundOutput {
public:
    void Play(const QString &, unsigned) override {}
};

// Points the game at its data folder and mutes it.
void UseBenchDesktop(System *system);

// The main window shown with a game under way on level 1, its timer off:
// the caller runs the steps itself.
std::unique_ptr<MainWindow> PlayingWindow();

// Keeps the level clock far from its limit, so that no life is lost to time.
void HoldTheClock(Game &game);
