/*
 * Prepares the game for benchmarks: swaps in the caller's system and a silent sound output, and
 * opens a window already in play.
 */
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

void UseBenchDesktop(System *system)
{
    SetSystemForTests(system);
    SetSoundOutputForTests(&mute);
    SetAppDirForTests(QStringLiteral(NAGIX_BENCH_DATA_DIR));
}

std::unique_ptr<MainWindow> PlayingWindow()
{
    auto window = std::make_unique<MainWindow>();
    window->show();
    QCoreApplication::processEvents();
    window->onNewGame();
    // Stopped before events are handled again, so that no timer tick adds a step to those the
    // caller runs.
    window->timer.SetEnabled(false);
    QCoreApplication::processEvents();
    return window;
}

void HoldTheClock(Game &game)
{
    if (game.GameTime > ClockReset)
        game.StartTick = GetTickCount();
}
