// The floor for the game's CPU while playing: a Qt main window whose only
// work is to show a new number in a label at every tick of a precise timer,
// built with the same compiler, flags and Qt as the game, and sending its
// pictures to the X server the way the game does. play_cpu.sh runs it beside
// the game's real step.
// Run: build/bench/bare_ticker [seconds] [interval] [X server pid]
#include "bench/CpuTime.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication application(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const int interval = argc > 2 ? std::atoi(argv[2]) : 15;
    const int xServer = argc > 3 ? std::atoi(argv[3]) : 0;

    QMainWindow window;
    auto *client = new QWidget(&window);
    client->setFixedSize(627, 499);
    window.setCentralWidget(client);
    auto *label = new QLabel(QStringLiteral("0"), client);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(19);
    font.setBold(true);
    label->setFont(font);
    label->move(300, 29);
    window.show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QApplication::processEvents(QEventLoop::AllEvents, 50);

    int ticks = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        label->setText(QString::number(ticks * interval / 10));
        label->adjustSize();
    });
    const double before = CpuSeconds(), xBefore = CpuSecondsOf(xServer);
    QElapsedTimer clock;
    clock.start();
    timer.start(interval);
    QTimer::singleShot(static_cast<int>(seconds * 1000), &application, &QApplication::quit);
    application.exec();
    const double elapsed = clock.nsecsElapsed() / 1e9;
    std::printf("bare ticker, interval %d ms, %.1f s: %d ticks; CPU %.2f %% of a core", interval, elapsed, ticks,
                100.0 * (CpuSeconds() - before) / elapsed);
    if (xServer > 0)
        std::printf(", X server %.2f %%", 100.0 * (CpuSecondsOf(xServer) - xBefore) / elapsed);
    std::printf("\n");
    return 0;
}
