#pragma once

#include <cstdint>

// Qt reports keys as events only; the game also asks "is this key down right
// now" and "drop the key presses still waiting". The application object
// feeds every key event through here.

int VirtualKeyFromQt(int qtKey); // 0 for keys the game does not know

void NoteKeyPressed(int virtualKey);
void NoteKeyReleased(int virtualKey);
bool KeyStateDown(int virtualKey);
void ResetKeyStates();

// Marks "now": key presses that the window system stamped before this moment
// and that are still waiting to be handled get dropped.
void MarkKeyFlush();
bool PressWasQueuedBeforeFlush(unsigned long eventTimestamp);

uint32_t MonotonicMilliseconds();
