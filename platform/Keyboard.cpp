#include "platform/Keyboard.h"

#include "platform/System.h"

#include <Qt>

#include <array>
#include <ctime>
#include <utility>

namespace {
constexpr std::array<std::pair<int, int>, 9> QtToVirtual = {{
    {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Left, VK_LEFT}, {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN}, {Qt::Key_P, VK_P},
    {Qt::Key_F1, VK_F1},         {Qt::Key_F10, VK_F10},   {Qt::Key_F12, VK_F12},
}};

std::array<bool, 256> keysDown{};
bool flushMarked = false;
uint32_t flushStamp = 0;

// Window-system key stamps (X11 and Wayland) count milliseconds of the
// monotonic clock; a stamp far from ours comes from another clock and is
// never trusted to drop a key.
constexpr int32_t TrustedClockSkew = 10000;
} // namespace

int VirtualKeyFromQt(int qtKey)
{
    for (const auto &[qt, vk] : QtToVirtual) {
        if (qt == qtKey)
            return vk;
    }
    return 0;
}

void NoteKeyPressed(int virtualKey)
{
    if (virtualKey > 0 && virtualKey < 256)
        keysDown[virtualKey] = true;
}

void NoteKeyReleased(int virtualKey)
{
    if (virtualKey > 0 && virtualKey < 256)
        keysDown[virtualKey] = false;
}

bool KeyStateDown(int virtualKey)
{
    return virtualKey > 0 && virtualKey < 256 && keysDown[virtualKey];
}

void ResetKeyStates()
{
    keysDown.fill(false);
}

uint32_t MonotonicMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u);
}

void MarkKeyFlush()
{
    flushMarked = true;
    flushStamp = MonotonicMilliseconds();
}

bool PressWasQueuedBeforeFlush(unsigned long eventTimestamp)
{
    if (!flushMarked || eventTimestamp == 0)
        return false;
    const auto age = static_cast<int32_t>(flushStamp - static_cast<uint32_t>(eventTimestamp));
    return age > 0 && age < TrustedClockSkew;
}
