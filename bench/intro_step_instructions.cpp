// The intro's step, for counting its instructions under callgrind: the real
// window on the offscreen platform, in the drawing style asked for, some
// steps to warm up, then the measured steps (the demo snake's move, the
// page's colours in the 8 bits style, the page changes every hundred steps
// and the paint that shows them), all run inside MeasuredIntroSteps so that
// callgrind can collect that function alone. Prints the pixels the window
// painted a step, what an X server without shared memory receives. With a
// screen size ("3840x2160") the window fills an offscreen screen of that
// size first. bench/intro_step_instructions.sh runs it and divides.
// Run: build/bench/intro_step_instructions [toons|8bits] [steps] [warm-up steps] [screen size]
#include "bench/BenchGame.h"
#include "app/Application.h"
#include "bench/BenchScreen.h"

#include <QCoreApplication>
#include <QTemporaryFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// The intro's pages take a round of 500 steps, and the 8 bits style prepares
// each page's text the first time it shows: a round and a little more, so
// that the steps measured are those of an intro that has been running.
constexpr int WarmUpSteps = 550;

void runSteps(MainWindow &window, int steps, WindowPaints *paints)
{
    for (int i = 0; i < steps; ++i) {
        window.onTimer();
        // The steps are the benchmark's own: the game's timer, which the
        // page changes start again, must not add its own under callgrind.
        window.timer.SetEnabled(false);
        QCoreApplication::processEvents();
        if (paints)
            paints->EndStep();
    }
}
} // namespace

// Kept out of line and named so that callgrind's --toggle-collect finds it.
extern "C" __attribute__((noinline)) void MeasuredIntroSteps(MainWindow &window, int steps)
{
    runSteps(window, steps, nullptr);
}

int main(int argc, char **argv)
{
    QTemporaryFile screens;
    const bool fullScreen = UseOffscreenScreen(argc > 4 ? argv[4] : nullptr, screens);
    Application application(argc, argv);
    const bool retro = argc > 1 && std::strcmp(argv[1], "8bits") == 0;
    const int steps = argc > 2 ? std::atoi(argv[2]) : 500;
    const int warmUp = argc > 3 ? std::atoi(argv[3]) : WarmUpSteps;

    BenchSystem desk;
    UseBenchDesktop(&desk);
    MainWindow window;
    window.show();
    QCoreApplication::processEvents();
    if (fullScreen && !EnterFullScreenForBench(window))
        return 1;
    if (retro)
        window.on8BitsStyle();
    QCoreApplication::processEvents();
    runSteps(window, warmUp, nullptr);

    MeasuredIntroSteps(window, steps);
    // The pixels, counted over the same number of steps of their own (a
    // round of pages goes on), outside the measure.
    WindowPaints paints(window);
    runSteps(window, steps, &paints);
    std::printf("%s, %d steps, %.0f pixels painted a step, largest piece %lld\n", retro ? "8 bits" : "Toons", steps,
                static_cast<double>(paints.Pixels()) / steps, paints.LargestPiece());
    return 0;
}
