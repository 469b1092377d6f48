/*
 * Routes the free functions for time, sleep, events, held keys and delayed calls to whichever
 * System is in force. Each one looks it up afresh through CurrentSystem, so a replacement counts
 * from the next call. The keyboard pointer is kept in the desktop object, so it outlasts a
 * replacement.
 */
#include "platform/System.h"

#include "platform/Keyboard.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace {
class DesktopSystem final : public System {
public:
    uint32_t TickCount() override { return MonotonicMilliseconds(); }
    void Sleep(int milliseconds) override
    {
        // A negative count would become a huge unsigned one in the cast.
        if (milliseconds > 0)
            QThread::msleep(static_cast<unsigned long>(milliseconds));
    }
    void ProcessMessages() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    bool KeyIsDown(int virtualKey) override { return keyboard && keyboard->KeyStateDown(virtualKey); }
    void DiscardQueuedKeys() override
    {
        if (keyboard)
            keyboard->MarkKeyFlush();
    }

    void CallLater(int milliseconds, std::function<void()> call) override
    {
        // The application object is the timer's context: a call still pending when it is destroyed
        // never runs.
        if (QCoreApplication::instance())
            QTimer::singleShot(milliseconds, QCoreApplication::instance(), std::move(call));
    }

    Keyboard *keyboard = nullptr;
};

DesktopSystem desktopSystem;
System *installed = nullptr;
} // namespace

void UseKeyboard(Keyboard *keyboard)
{
    desktopSystem.keyboard = keyboard;
}

System &CurrentSystem()
{
    return installed ? *installed : desktopSystem;
}

void SetSystemForTests(System *system)
{
    installed = system;
}

uint32_t GetTickCount() { return CurrentSystem().TickCount(); }
void Sleep(int milliseconds) { CurrentSystem().Sleep(milliseconds); }
void ProcessMessages() { CurrentSystem().ProcessMessages(); }
bool KeyIsDown(int virtualKey) { return CurrentSystem().KeyIsDown(virtualKey); }
void CallLater(int milliseconds, std::function<void()> call) { CurrentSystem().CallLater(milliseconds, std::move(call)); }
