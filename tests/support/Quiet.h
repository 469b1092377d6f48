#pragma once

#include "app/Sound.h"
#include "platform/System.h"

// A desktop that never waits and never sounds, for benchmarks and for the
// screenshot tool: sleeps only move the clock.
class QuietSystem final : public System {
public:
    uint32_t now = 0;
    uint32_t TickCount() override { return now; }
    void Sleep(int milliseconds) override { now += static_cast<uint32_t>(milliseconds); }
    void ProcessMessages() override {}
    bool KeyIsDown(int) override { return false; }
    void DiscardQueuedKeys() override {}
    void CallLater(int, std::function<void()>) override {} // nothing waits for a busy folder here
};

class Silence final : public SoundOutput {
public:
    void Play(const QString &, unsigned) override {}
};
