// The fastest level runs a game step every 15 ms: a step, with its cell
// drawing and its repaint, must take a small part of that. A style change or
// a level start redraws all 925 cells at once.
#include "app/MainWindow.h"
#include "app/Sound.h"
#include "platform/AppDir.h"
#include "app/Application.h"
#include "platform/System.h"
#include "support/Quiet.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {
QuietSystem quiet;
Silence silence;

std::unique_ptr<MainWindow> playingForm()
{
    SetSystemForTests(&quiet);
    SetSoundOutputForTests(&silence);
    SetAppDirForTests(QStringLiteral(NAGIX_BENCH_DATA_DIR));
    auto window = std::make_unique<MainWindow>();
    window->show();
    window->onNewGame();
    return window;
}
} // namespace

// One ordinary game step: clock, probe, move, redraw of the changed cells
// and the repaint of the playfield. The snake runs up and down column
// by column on the first level, turning at the walls.
static void BM_GameStep(benchmark::State &state)
{
    auto window = playingForm();
    int steps = 0;
    for (auto _ : state) {
        quiet.now += 15;
        window->onTimer();
        if (++steps % 7 == 0)
            window->game.PendingKey = 37 + (steps / 7) % 4;
        if (window->game.Mode != ModePlay) // a lost game: start another
            window->onNewGame();
    }
}
BENCHMARK(BM_GameStep)->Unit(benchmark::kMicrosecond);

static void BM_RedrawAllCells(benchmark::State &state)
{
    auto window = playingForm();
    for (auto _ : state) {
        for (int x = 0; x < FieldWidth; ++x) {
            for (int y = 0; y < FieldHeight; ++y)
                window->DrawCell(x, y);
        }
    }
}
BENCHMARK(BM_RedrawAllCells)->Unit(benchmark::kMicrosecond);

static void BM_StyleSwitchDuringPlay(benchmark::State &state)
{
    auto window = playingForm();
    bool retro = false;
    for (auto _ : state) {
        retro = !retro;
        retro ? window->on8BitsStyle() : window->onToonsStyle();
    }
}
BENCHMARK(BM_StyleSwitchDuringPlay)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
