// The game's speed is its timer: at 15 ms a level must get its 66 steps a
// second on average, without drifting. Runs the game's timer for a few
// seconds at each level interval and prints the mean interval and the drift.
// Run: QT_QPA_PLATFORM=offscreen build/bench/timer_drift
#include "app/Controls.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    for (const int interval : {100, 50, 20, 15}) {
        GameTimer timer(nullptr);
        QElapsedTimer clock;
        int events = 0;
        timer.OnTimer = [&] { ++events; };
        timer.SetInterval(interval);
        clock.start();
        timer.SetEnabled(true);
        QEventLoop loop;
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        loop.exec();
        timer.SetEnabled(false);
        const double seconds = clock.nsecsElapsed() / 1e9;
        const double expected = seconds * 1000.0 / interval;
        std::printf("interval %3d ms: %d events in %.3f s, mean %.3f ms, drift %+.1f events\n", interval, events,
                    seconds, seconds * 1000.0 / events, events - expected);
    }
    return 0;
}
