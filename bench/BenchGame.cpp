#include "bench/BenchGame.h"

#include "platform/AppDir.h"

#include <QCoreApplication>

namespace {
Mute mute;
constexpr int32_t ClockReset = 9000; // hundredths, well before the limit
} // namespace

void BenchSystem::ProcessMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void UseBenchDesktop(TSystem *system)
{
    SetSystemForTests(system);
    SetSoundOutputForTests(&mute);
    SetAppDirForTests(QStringLiteral(NAGIX_BENCH_DATA_DIR));
}

std::unique_ptr<TForm1> PlayingForm()
{
    auto form = std::make_unique<TForm1>();
    form->show();
    QCoreApplication::processEvents();
    form->NouvellePartie1Click();
    form->Timer1->SetEnabled(false);
    QCoreApplication::processEvents();
    return form;
}

void HoldTheClock(TForm1 &form)
{
    if (form.GameTime > ClockReset)
        form.StartTick = GetTickCount();
}
