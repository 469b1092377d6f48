#include "platform/Keyboard.h"

#include "platform/System.h"

#include <QKeyEvent>
#include <Qt>

#include <ctime>
#include <utility>

namespace {
constexpr std::array<std::pair<int, int>, 9> QtToVirtual = {{
    {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Left, VK_LEFT}, {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN}, {Qt::Key_P, VK_P},
    {Qt::Key_F1, VK_F1},         {Qt::Key_F10, VK_F10},   {Qt::Key_F12, VK_F12},
}};

// Window-system key stamps (X11 and Wayland) count milliseconds of the
// monotonic clock; a stamp far from ours comes from another clock and is
// never trusted to drop a key.
constexpr int32_t TrustedClockSkew = 10000;

bool isArrow(int virtualKey)
{
    return virtualKey >= VK_LEFT && virtualKey <= VK_DOWN;
}
} // namespace

int VirtualKeyFromQt(int qtKey)
{
    for (const auto &[qt, vk] : QtToVirtual) {
        if (qt == qtKey)
            return vk;
    }
    return 0;
}

void Keyboard::NoteKeyPressed(int virtualKey)
{
    if (virtualKey > 0 && virtualKey < 256)
        keysDown_[virtualKey] = true;
}

void Keyboard::NoteKeyReleased(int virtualKey)
{
    if (virtualKey > 0 && virtualKey < 256)
        keysDown_[virtualKey] = false;
}

bool Keyboard::KeyStateDown(int virtualKey) const
{
    return virtualKey > 0 && virtualKey < 256 && keysDown_[virtualKey];
}

void Keyboard::ResetKeyStates()
{
    keysDown_.fill(false);
}

uint32_t MonotonicMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u);
}

void Keyboard::MarkKeyFlush()
{
    flushMarked_ = true;
    flushStamp_ = MonotonicMilliseconds();
}

bool Keyboard::PressWasQueuedBeforeFlush(unsigned long eventTimestamp) const
{
    if (!flushMarked_ || eventTimestamp == 0)
        return false;
    const auto age = static_cast<int32_t>(flushStamp_ - static_cast<uint32_t>(eventTimestamp));
    return age > 0 && age < TrustedClockSkew;
}

bool Keyboard::FilterKeyEvent(QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const int virtualKey = VirtualKeyFromQt(key->key());
    if (event->type() == QEvent::KeyRelease) {
        if (!key->isAutoRepeat())
            NoteKeyReleased(virtualKey);
        return false;
    }
    NoteKeyPressed(virtualKey);
    // Turn keys that were already waiting when a turn was taken are dropped,
    // so one turn is taken per step and presses do not pile up.
    return isArrow(virtualKey) && PressWasQueuedBeforeFlush(key->timestamp());
}
