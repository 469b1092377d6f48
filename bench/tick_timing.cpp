// The game's speed is its timer: every step must come one interval after the
// one before, also at the fastest interval of 15 ms. Runs the real timer
// with the real game step (a snake following a loop over a bare floor) for
// some seconds, first at the interval of level 1, then at 15 ms, and prints
// the periods between steps and the CPU time the program took.
// Run: build/bench/tick_timing [seconds] [snake length] [interval] [X server pid]
// With an interval, only that one is timed; with the process id of the X
// server, its CPU time over the same seconds is printed as well. Offscreen
// unless a display is set; bench/play_cpu.sh runs it under Xvfb.
#include "bench/BenchGame.h"
#include "bench/ClosedPath.h"
#include "bench/CpuTime.h"
#include "app/Application.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
constexpr int FastestInterval = 15; // milliseconds

double percentile(std::vector<double> sorted, double fraction)
{
    std::sort(sorted.begin(), sorted.end());
    const auto at = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size()))) - 1;
    return sorted[std::min(at, sorted.size() - 1)];
}

struct CpuUse {
    double own = 0;
    double xServer = 0;
};

void report(const char *what, int interval, double seconds, const std::vector<double> &periods, CpuUse cpu,
            int xServer)
{
    if (periods.empty()) {
        std::printf("%s: no step ran\n", what);
        return;
    }
    double sum = 0, worst = 0;
    for (const double period : periods) {
        sum += period;
        worst = std::max(worst, std::abs(period - interval));
    }
    std::printf("%s, interval %d ms, %.1f s: %zu steps, mean period %.3f ms, median %.3f ms, p99 %.3f ms, "
                "max deviation %.3f ms; CPU %.2f %% of a core",
                what, interval, seconds, periods.size() + 1, sum / static_cast<double>(periods.size()),
                percentile(periods, 0.5), percentile(periods, 0.99), worst, 100.0 * cpu.own / seconds);
    if (xServer > 0)
        std::printf(", X server %.2f %%", 100.0 * cpu.xServer / seconds);
    std::printf("\n");
}

// Runs the game's own timer for `seconds` and reports the time between the
// starts of consecutive steps.
void timeSteps(MainWindow &window, const ClosedPath &loop, const char *what, int interval, double seconds, int xServer)
{
    std::vector<double> periods;
    QElapsedTimer clock;
    qint64 last = -1;
    const auto step = window.timer.OnTimer;
    window.timer.OnTimer = [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0)
            periods.push_back((now - last) / 1e6);
        last = now;
        HoldTheClock(window.game);
        window.game.PendingKey = loop.KeyAhead(window.game.field);
        step();
    };
    window.game.StartTick = GetTickCount();
    window.timer.SetInterval(interval);
    const CpuUse before{CpuSeconds(), CpuSecondsOf(xServer)};
    clock.start();
    window.timer.SetEnabled(true);
    QEventLoop events;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &events, &QEventLoop::quit);
    events.exec();
    window.timer.SetEnabled(false);
    const double elapsed = clock.nsecsElapsed() / 1e9;
    const CpuUse used{CpuSeconds() - before.own, CpuSecondsOf(xServer) - before.xServer};
    report(what, interval, elapsed, periods, used, xServer);
    window.timer.OnTimer = step;
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const int length = argc > 2 ? std::atoi(argv[2]) : 9;
    const int onlyInterval = argc > 3 ? std::atoi(argv[3]) : 0;
    const int xServer = argc > 4 ? std::atoi(argv[4]) : 0;

    // The level start's countdown runs on a fake clock; the steps on the
    // real one.
    BenchSystem setUp;
    UseBenchDesktop(&setUp);
    auto window = PlayingWindow();
    const ClosedPath loop;
    loop.LaySnake(window->game.field, length);
    window->fieldView->Repaint();
    const int levelOneInterval = window->timer.Interval();
    SetSystemForTests(nullptr);

    if (onlyInterval > 0) {
        timeSteps(*window, loop, "chosen interval", onlyInterval, seconds, xServer);
        return 0;
    }
    timeSteps(*window, loop, "level 1", levelOneInterval, seconds, xServer);
    timeSteps(*window, loop, "fastest level", FastestInterval, seconds, xServer);
    return 0;
}
