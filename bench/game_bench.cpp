// The fastest level runs a game step every 15 ms: a step, with its cell
// drawing and its repaint, must take a small part of that. A style change or
// a level start redraws all 925 cells at once.
#include "app/Form1.h"
#include "app/Sound.h"
#include "platform/AppDir.h"
#include "platform/Application.h"
#include "platform/System.h"
#include "support/Quiet.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {
QuietSystem quiet;
Silence silence;

std::unique_ptr<TForm1> playingForm()
{
    SetSystemForTests(&quiet);
    SetSoundOutputForTests(&silence);
    SetAppDirForTests(QStringLiteral(NAGIX_BENCH_DATA_DIR));
    auto form = std::make_unique<TForm1>();
    form->show();
    form->NouvellePartie1Click();
    return form;
}
} // namespace

// One ordinary game step: clock, probe, move, redraw of the changed cells
// and the repaint of the playfield. The snake runs up and down column
// by column on the first level, turning at the walls.
static void BM_GameStep(benchmark::State &state)
{
    auto form = playingForm();
    int steps = 0;
    for (auto _ : state) {
        quiet.now += 15;
        form->Timer1Timer();
        if (++steps % 7 == 0)
            form->PendingKey = 37 + (steps / 7) % 4;
        if (form->Mode != ModePlay) // a lost game: start another
            form->NouvellePartie1Click();
    }
}
BENCHMARK(BM_GameStep)->Unit(benchmark::kMicrosecond);

static void BM_RedrawAllCells(benchmark::State &state)
{
    auto form = playingForm();
    for (auto _ : state) {
        for (int x = 0; x < FieldWidth; ++x) {
            for (int y = 0; y < FieldHeight; ++y)
                form->DrawCell(x, y);
        }
    }
}
BENCHMARK(BM_RedrawAllCells)->Unit(benchmark::kMicrosecond);

static void BM_StyleSwitchDuringPlay(benchmark::State &state)
{
    auto form = playingForm();
    bool retro = false;
    for (auto _ : state) {
        retro = !retro;
        retro ? form->N8bits1Click() : form->Toons1Click();
    }
}
BENCHMARK(BM_StyleSwitchDuringPlay)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
