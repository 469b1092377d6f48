// The game's step, for counting its instructions under callgrind: the real
// window on the offscreen platform, a snake of the given length on a closed
// loop over a bare floor, some steps to warm up, then the measured steps,
// all run inside MeasuredSteps so that callgrind can collect that function
// alone. bench/step_instructions.sh runs it and divides. With "fullscreen"
// the window fills an offscreen screen of 1920 x 1080 first: the game is
// shown twice as large.
// Run: build/bench/step_instructions [snake length] [steps] [fullscreen]
#include "bench/BenchGame.h"
#include "bench/ClosedPath.h"
#include "app/Application.h"

#include <QCoreApplication>
#include <QTemporaryFile>

#include <cstdio>
#include <cstdlib>

namespace {
constexpr int WarmUpSteps = 50;

void runSteps(MainWindow &window, BenchSystem &desk, const ClosedPath &loop, int steps)
{
    for (int i = 0; i < steps; ++i) {
        desk.now += 15;
        HoldTheClock(window.game);
        window.game.PendingKey = loop.KeyAhead(window.game.field);
        window.onTimer();
    }
}
} // namespace

// Kept out of line and named so that callgrind's --toggle-collect finds it.
extern "C" __attribute__((noinline)) void MeasuredSteps(MainWindow &window, BenchSystem &desk, const ClosedPath &loop,
                                                         int steps)
{
    runSteps(window, desk, loop, steps);
}

int main(int argc, char **argv)
{
    const int length = argc > 1 ? std::atoi(argv[1]) : 9;
    const int steps = argc > 2 ? std::atoi(argv[2]) : 200;
    const bool fullScreen = argc > 3 && QByteArray(argv[3]) == "fullscreen";
    QTemporaryFile screens;
    if (fullScreen && screens.open()) {
        screens.write(R"({"screens": [{"name": "FullHd", "x": 0, "y": 0, "width": 1920, "height": 1080,
                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screens.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    Application application(argc, argv);

    BenchSystem desk;
    UseBenchDesktop(&desk);
    auto window = PlayingWindow();
    if (fullScreen) {
        window->enterFullScreen();
        QCoreApplication::processEvents();
        if (window->stage->CurrentZoom().factor != 2) {
            std::fprintf(stderr, "the game is not shown twice as large in fullscreen\n");
            return 1;
        }
    }
    const ClosedPath loop;
    loop.LaySnake(window->game.field, length);
    window->fieldView->Repaint();
    QCoreApplication::processEvents();

    runSteps(*window, desk, loop, WarmUpSteps);
    MeasuredSteps(*window, desk, loop, steps);
    if (window->game.Mode != ModePlay || window->game.field.snake.Count() != length) {
        std::fprintf(stderr, "the snake left the loop\n");
        return 1;
    }
    std::printf("%d segments, %d steps\n", length, steps);
    return 0;
}
