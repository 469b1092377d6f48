#include "platform/System.h"

#include "platform/Keyboard.h"

#include <QCoreApplication>
#include <QThread>

namespace {
class DesktopSystem final : public TSystem {
public:
    uint32_t TickCount() override { return MonotonicMilliseconds(); }
    void Sleep(int milliseconds) override
    {
        if (milliseconds > 0)
            QThread::msleep(static_cast<unsigned long>(milliseconds));
    }
    void ProcessMessages() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    bool KeyIsDown(int virtualKey) override { return KeyStateDown(virtualKey); }
    void DiscardQueuedKeys() override { MarkKeyFlush(); }
};

DesktopSystem desktopSystem;
TSystem *installed = nullptr;
} // namespace

TSystem &System()
{
    return installed ? *installed : desktopSystem;
}

void SetSystemForTests(TSystem *system)
{
    installed = system;
}

uint32_t GetTickCount() { return System().TickCount(); }
void Sleep(int milliseconds) { System().Sleep(milliseconds); }
void ProcessMessages() { System().ProcessMessages(); }
bool KeyIsDown(int virtualKey) { return System().KeyIsDown(virtualKey); }
