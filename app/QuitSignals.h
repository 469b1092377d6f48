#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

// A logout, a shutdown, kill or Ctrl+C in a terminal (SIGTERM, SIGHUP,
// SIGINT) ends the game the way F10 does, so what waits for the scores
// folder is saved first. The handler only writes a byte into a pipe of its
// own; the event loop reads it (QSocketNotifier) and calls `quit` there,
// never inside the signal. While one lives, those signals no longer end the
// program at once; at most one lives at a time.
class QuitOnSignals {
public:
    explicit QuitOnSignals(std::function<void()> quit);
    ~QuitOnSignals();
    QuitOnSignals(const QuitOnSignals &) = delete;
    QuitOnSignals &operator=(const QuitOnSignals &) = delete;

private:
    std::function<void()> quit_;
    std::unique_ptr<QSocketNotifier> notifier_;
};
