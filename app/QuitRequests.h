#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

// Every request from outside that the program end is turned into `quit`,
// which ends the game the way F10 does, so what waits for the scores
// folder is saved first:
// - a logout, a shutdown, kill or Ctrl+C in a terminal (SIGTERM, SIGHUP,
//   SIGINT): the handler only writes a byte into a pipe of its own; the
//   event loop reads it (QSocketNotifier) and calls `quit` there, never
//   inside the signal;
// - the session manager's request (Qt sends the application a Quit event):
//   `quit` runs, and the program goes on while `stillOpen` says the game
//   has not ended yet; it ends itself once it has.
// While one lives, those signals no longer end the program at once; at
// most one lives at a time.
class QuitRequests {
public:
    QuitRequests(std::function<void()> quit, std::function<bool()> stillOpen);
    ~QuitRequests();
    QuitRequests(const QuitRequests &) = delete;
    QuitRequests &operator=(const QuitRequests &) = delete;

private:
    std::function<void()> quit_;
    std::unique_ptr<QSocketNotifier> notifier_;
};
