// The game's step, for counting its instructions under callgrind: the real
// window on the offscreen platform, a snake of the given length on a closed
// loop over a bare floor, some steps to warm up, then the measured steps,
// all run inside MeasuredSteps so that callgrind can collect that function
// alone. bench/step_instructions.sh runs it and divides. With a screen size
// ("3840x2160"; "fullscreen" is 1920x1080) the window fills an offscreen
// screen of that size first: the game is shown scaled. Prints the pixels
// the window painted a step, what the display server receives.
// Run: build/bench/step_instructions [snake length] [steps] [screen size]
#include "bench/BenchGame.h"
#include "bench/BenchScreen.h"
#include "bench/ClosedPath.h"
#include "app/Application.h"

#include <QCoreApplication>
#include <QTemporaryFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr int WarmUpSteps = 50;

void runSteps(MainWindow &window, BenchSystem &desk, const ClosedPath &loop, int steps, WindowPaints *paints)
{
    for (int i = 0; i < steps; ++i) {
        desk.now += 15;
        HoldTheClock(window.game);
        window.game.PendingKey = loop.KeyAhead(window.game.field);
        window.onTimer();
        if (paints)
            paints->EndStep();
    }
}
} // namespace

// Kept out of line and named so that callgrind's --toggle-collect finds it.
extern "C" __attribute__((noinline)) void MeasuredSteps(MainWindow &window, BenchSystem &desk, const ClosedPath &loop,
                                                         int steps)
{
    runSteps(window, desk, loop, steps, nullptr);
}

int main(int argc, char **argv)
{
    const int length = argc > 1 ? std::atoi(argv[1]) : 9;
    const int steps = argc > 2 ? std::atoi(argv[2]) : 200;
    const char *screen = argc > 3 ? (std::strcmp(argv[3], "fullscreen") == 0 ? "1920x1080" : argv[3]) : nullptr;
    QTemporaryFile screens;
    const bool fullScreen = UseOffscreenScreen(screen, screens);
    Application application(argc, argv);

    BenchSystem desk;
    UseBenchDesktop(&desk);
    auto window = PlayingWindow();
    if (fullScreen && !EnterFullScreenForBench(*window))
        return 1;
    const ClosedPath loop;
    loop.LaySnake(window->game.field, length);
    window->fieldView->Repaint();
    QCoreApplication::processEvents();

    runSteps(*window, desk, loop, WarmUpSteps, nullptr);
    MeasuredSteps(*window, desk, loop, steps);
    // The pixels, counted on steps of their own: the count is not measured.
    WindowPaints paints(*window);
    runSteps(*window, desk, loop, steps, &paints);
    if (window->game.Mode != ModePlay || window->game.field.snake.Count() != length) {
        std::fprintf(stderr, "the snake left the loop\n");
        return 1;
    }
    std::printf("%d segments, %d steps, %.0f pixels painted a step, largest piece %lld\n", length, steps,
                static_cast<double>(paints.Pixels()) / steps, paints.LargestPiece());
    return 0;
}
