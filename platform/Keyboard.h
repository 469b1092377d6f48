#pragma once

#include <array>
#include <cstdint>

class QEvent;

int VirtualKeyFromQt(int qtKey); // 0 for keys the game does not know

// Qt reports keys as events only; the game also asks "is this key down right
// now" and "drop the key presses still waiting". The keyboard keeps both
// from the key events fed to it; the main window owns one.
class Keyboard {
public:
    void NoteKeyPressed(int virtualKey);
    void NoteKeyReleased(int virtualKey);
    bool KeyStateDown(int virtualKey) const;
    void ResetKeyStates();

    // Marks "now": key presses that the window system stamped before this
    // moment and that are still waiting to be handled get dropped.
    void MarkKeyFlush();
    bool PressWasQueuedBeforeFlush(unsigned long eventTimestamp) const;

    // Key state bookkeeping for one event; true when the event must be
    // dropped as already flushed.
    bool FilterKeyEvent(QEvent *event);

private:
    std::array<bool, 256> keysDown_{};
    bool flushMarked_ = false;
    uint32_t flushStamp_ = 0;
};

uint32_t MonotonicMilliseconds();
