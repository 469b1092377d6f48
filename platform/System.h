#pragma once

#include <cstdint>
#include <functional>

// Virtual-key codes of the keys the game reads.
enum VirtualKey : int {
    VK_ESCAPE = 27,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_P = 80,
    VK_F1 = 112,
    VK_F10 = 121,
    VK_F12 = 123,
};

// The clock, the sleep, the message pump and the keyboard as the game sees
// them. The desktop implementation sits on Qt; tests install a fake that
// records what was asked and never waits.
class System {
public:
    virtual ~System() = default;
    virtual uint32_t TickCount() = 0;             // milliseconds, wraps at 2^32
    virtual void Sleep(int milliseconds) = 0;     // blocks, dispatches nothing
    virtual void ProcessMessages() = 0;           // runs every waiting event
    virtual bool KeyIsDown(int virtualKey) = 0;   // the key is held at this moment
    virtual void DiscardQueuedKeys() = 0;         // drops key presses not yet handled
    // Runs `call` once from the event loop, `milliseconds` from now; never
    // from inside this call. What must wait (a busy folder) waits this way,
    // so nothing waits inside a handler.
    virtual void CallLater(int milliseconds, std::function<void()> call) = 0;
};

// The system in force; the desktop one unless a test installed its own.
System &CurrentSystem();
// Installs a replacement (not owned); nullptr restores the desktop system.
void SetSystemForTests(System *system);

// The keyboard whose state the desktop system reads (not owned; nullptr:
// no key is down). The main window gives its own for its lifetime.
class Keyboard;
void UseKeyboard(Keyboard *keyboard);

uint32_t GetTickCount();
void Sleep(int milliseconds);
void ProcessMessages();
bool KeyIsDown(int virtualKey);
void CallLater(int milliseconds, std::function<void()> call);
