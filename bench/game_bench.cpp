// What a player waits for: one game step with its repaint (the fastest level
// runs one every 15 ms, and its cost must not grow with the snake), a full
// redraw of the 925 cells (a level start), a style change, one cell, and
// the main window's start-up up to its first paint.
// Run: QT_QPA_PLATFORM=offscreen build/bench/nagix_bench
#include "bench/BenchGame.h"
#include "bench/ClosedPath.h"
#include "app/Application.h"
#include "app/Gamepad.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

namespace {
BenchSystem desk;
const ClosedPath loop;

std::unique_ptr<MainWindow> benchWindow()
{
    UseBenchDesktop(&desk);
    return PlayingWindow();
}

// Every cell shows another picture in the other grid.
CellGrid otherPictures(const CellGrid &grid)
{
    CellGrid other = grid;
    for (auto &column : other) {
        for (CellCode &code : column)
            code = code == CellEmpty ? FirstFoodCode : CellEmpty;
    }
    return other;
}

class PaintSeen final : public QObject {
public:
    bool seen = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            seen = true;
        return false;
    }
};
} // namespace

// One step as the timer runs it: clock, pump, turn, probe, move, the cells
// redrawn and the playfield repainted. The snake follows a loop over a bare
// floor, turning at its corners, so no step eats, bites or halts.
static void BM_GameStep(benchmark::State &state)
{
    const int length = static_cast<int>(state.range(0));
    auto window = benchWindow();
    loop.LaySnake(window->game.field, length);
    window->fieldView->Repaint();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        desk.now += 15;
        HoldTheClock(window->game);
        window->game.PendingKey = loop.KeyAhead(window->game.field);
        window->onTimer();
    }
    if (window->game.Mode != ModePlay || window->game.field.snake.Count() != length)
        state.SkipWithError("the snake left the loop");
}
BENCHMARK(BM_GameStep)->Arg(9)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

// All 925 cells drawn with new pictures, as at a level start.
static void BM_FullRedraw(benchmark::State &state)
{
    auto window = benchWindow();
    CellGrid &grid = window->game.field.Grid;
    const CellGrid grids[2] = {grid, otherPictures(grid)};
    int which = 0;
    for (auto _ : state) {
        which = 1 - which;
        grid = grids[which];
        for (int x = 0; x < FieldWidth; ++x) {
            for (int y = 0; y < FieldHeight; ++y)
                window->DrawCell(x, y);
        }
    }
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMicrosecond);

// The menu command during play: intro background, every cell, demo snake,
// labels and the window repainted.
static void BM_StyleSwitch(benchmark::State &state)
{
    auto window = benchWindow();
    bool retro = false;
    for (auto _ : state) {
        retro = !retro;
        retro ? window->on8BitsStyle() : window->onToonsStyle();
    }
}
BENCHMARK(BM_StyleSwitch)->Unit(benchmark::kMicrosecond);

// One cell whose code changed.
static void BM_DrawCell(benchmark::State &state)
{
    auto window = benchWindow();
    bool floor = false;
    for (auto _ : state) {
        floor = !floor;
        window->game.field.Grid[5][5] = floor ? CellEmpty : 1;
        window->DrawCell(5, 5);
    }
}
BENCHMARK(BM_DrawCell)->Unit(benchmark::kNanosecond);

// One cell drawn again with the code and picture it already shows, as
// happens to most cells at a level start or a style switch.
static void BM_DrawCellUnchanged(benchmark::State &state)
{
    auto window = benchWindow();
    window->game.field.Grid[5][5] = 1;
    window->DrawCell(5, 5);
    for (auto _ : state)
        window->DrawCell(5, 5);
}
BENCHMARK(BM_DrawCellUnchanged)->Unit(benchmark::kNanosecond);

// The main window built, its data loaded and shown, until its intro screen
// has been painted (offscreen: no window system's own time counts here).
static void BM_StartUpToFirstPaint(benchmark::State &state)
{
    UseBenchDesktop(&desk);
    for (auto _ : state) {
        auto window = std::make_unique<MainWindow>();
        PaintSeen paint;
        window->introView->installEventFilter(&paint);
        window->show();
        for (int round = 0; !paint.seen && round < 1000; ++round)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!paint.seen)
            state.SkipWithError("the intro was never painted");
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstPaint)->Unit(benchmark::kMillisecond);

// One step of the intro (the demo snake's move) with its paint: what the
// game does ten times a second while nobody plays.
static void BM_IntroStep(benchmark::State &state)
{
    UseBenchDesktop(&desk);
    auto window = std::make_unique<MainWindow>();
    window->show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        window->onTimer();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_IntroStep)->Unit(benchmark::kMicrosecond);

// With no pad connected, all the pads cost is one look a second for a pad
// plugged in meanwhile.
static void BM_PadLookWithNoPad(benchmark::State &state)
{
    Gamepads pads([](PadPress, uint32_t) {});
    if (!pads.Start() || pads.Count() != 0) {
        state.SkipWithError("no joystick support, or a pad is connected");
        return;
    }
    for (auto _ : state)
        pads.Poll();
}
BENCHMARK(BM_PadLookWithNoPad)->Unit(benchmark::kMicrosecond);

namespace {
// The console report, followed by how much longer a step takes with a
// 200- and a 500-segment snake than with the 9 segments of a level start.
class StepRatioReporter final : public benchmark::ConsoleReporter {
public:
    StepRatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const std::string name = run.run_name.function_name + "/" + run.run_name.args;
            if (!run.error_occurred && (median || !medians_.count(name)))
                (median ? medians_ : times_)[name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatio() const
    {
        const Times step9 = times("BM_GameStep/9");
        for (const int length : {200, 500}) {
            const Times step = times("BM_GameStep/" + std::to_string(length));
            if (step9.real > 0 && step.real > 0)
                std::printf("step ratio, %d segments / 9 segments: %.2f (CPU time %.2f)\n", length,
                            step.real / step9.real, step.cpu / step9.cpu);
        }
    }

private:
    struct Times {
        double real = 0, cpu = 0;
    };

    Times times(const std::string &name) const
    {
        if (const auto found = medians_.find(name); found != medians_.end())
            return found->second;
        const auto found = times_.find(name);
        return found == times_.end() ? Times{} : found->second;
    }

    // Medians of repetitions where there are some, else the single runs.
    std::map<std::string, Times> medians_, times_;
};
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    StepRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    return 0;
}
