// Starts a program on the X display named by DISPLAY and prints how many
// milliseconds passed until its first top-level window was mapped; then
// ends that program. Used by startup.sh.
// Usage: startup_probe <program> [arguments...]
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
constexpr int GiveUpMilliseconds = 20000;

using Clock = std::chrono::steady_clock;

// A server that has only just started may refuse the first attempts.
xcb_connection_t *connectToDisplay()
{
    for (int attempt = 0;; ++attempt) {
        xcb_connection_t *x = xcb_connect(nullptr, nullptr);
        if (!xcb_connection_has_error(x) || attempt == 40)
            return x;
        xcb_disconnect(x);
        usleep(50000);
    }
}

struct Connection {
    xcb_connection_t *x = connectToDisplay();
    ~Connection() { xcb_disconnect(x); }
};

// Top-level windows are the root's children: their mapping is reported to
// whoever watches the root's substructure.
void watchTopLevelWindows(xcb_connection_t *x)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    // A round trip: the server watches from here on.
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
}

bool waitForMap(xcb_connection_t *x, pid_t child)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(GiveUpMilliseconds);
    pollfd watched{xcb_get_file_descriptor(x), POLLIN, 0};
    while (Clock::now() < deadline) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(x)) {
            const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
            std::free(event);
            if (mapped)
                return true;
        }
        if (xcb_connection_has_error(x) || waitpid(child, nullptr, WNOHANG) == child)
            return false;
        poll(&watched, 1, 10);
    }
    return false;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_probe <program> [arguments...]\n");
        return 2;
    }
    Connection connection;
    if (xcb_connection_has_error(connection.x)) {
        std::fprintf(stderr, "startup_probe: cannot open the display\n");
        return 2;
    }
    watchTopLevelWindows(connection.x);

    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }
    const bool mapped = waitForMap(connection.x, child);
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    if (!mapped) {
        std::fprintf(stderr, "startup_probe: %s mapped no window\n", argv[1]);
        return 1;
    }
    std::printf("%.1f\n", elapsed);
    return 0;
}
