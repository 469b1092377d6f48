/*
 * Two routes lead to the same callback: the application's quit handler calls it directly, while a
 * signal travels through a pipe to a notifier on the event loop. The pipe's ends are file-wide
 * because a signal handler receives no object. The constructor therefore fills them before
 * installing the handlers, and the destructor restores the signals before closing them.
 */
#include "app/QuitRequests.h"

#include "app/Application.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace {
constexpr std::array<int, 3> QuitSignalNumbers = {SIGTERM, SIGHUP, SIGINT};
std::array<int, 2> pipeEnds{-1, -1}; // read, write

void noteSignal(int)
{
    // The interrupted code may be about to read errno, which write can change.
    const int saved = errno;
    const char byte = 'q';
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1); // a full pipe already says it
    errno = saved;
}
} // namespace

QuitRequests::QuitRequests(std::function<void()> quit, std::function<bool()> stillOpen) : quit_(std::move(quit))
{
    if (auto *application = dynamic_cast<Application *>(QCoreApplication::instance()))
        application->SetQuitRequestHandler([this, stillOpen = std::move(stillOpen)] {
            CallFromQt(quit_);
            return stillOpen();
        });
    if (::pipe2(pipeEnds.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the signals keep their usual effect
    notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        char bytes[64];
        // Draining merges signals already queued into one call; the non-blocking read fails once
        // the pipe is empty, ending the loop.
        while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
        }
        CallFromQt(quit_);
    });
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : QuitSignalNumbers)
        ::sigaction(number, &action, nullptr);
}

QuitRequests::~QuitRequests()
{
    if (auto *application = dynamic_cast<Application *>(QCoreApplication::instance()))
        application->SetQuitRequestHandler({});
    // Without a notifier the pipe failed, so no signal handler was installed.
    if (!notifier_)
        return;
    for (const int number : QuitSignalNumbers)
        std::signal(number, SIG_DFL);
    notifier_.reset();
    for (int &end : pipeEnds)
        ::close(std::exchange(end, -1));
}
