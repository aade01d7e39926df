// firstmap COMMAND [ARGS...]: starts the command and prints, once its first top-level
// window is mapped, "PID MILLISECONDS" (time from the start to that MapNotify event) and
// exits, leaving the command running. Event-timed: it watches the root window's
// SubstructureNotify events on $DISPLAY, selected before the command starts.
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: firstmap COMMAND [ARGS...]\n");
        return 2;
    }
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "firstmap: cannot open the display\n");
        return 1;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
        xcb_request_check(c, xcb_change_window_attributes_checked(c, screen->root, XCB_CW_EVENT_MASK, &mask)),
        &std::free);
    if (error) {
        std::fprintf(stderr, "firstmap: cannot watch the root window\n");
        return 1;
    }

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0)
        return 1;
    if (child == 0) {
        // Our standard output carries only the result: the command writes to our errors.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[1], argv + 1);
        std::perror("firstmap: exec");
        _exit(127);
    }

    const int fd = xcb_get_file_descriptor(c);
    const auto deadline = start + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            const bool mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY
                                && !reinterpret_cast<xcb_map_notify_event_t *>(e)->override_redirect;
            std::free(e);
            if (mapped) {
                const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
                std::printf("%d %.1f\n", int(child), ms.count());
                return 0;
            }
        }
        if (xcb_connection_has_error(c))
            break;
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 100);
    }
    std::fprintf(stderr, "firstmap: no window mapped in 30 s\n");
    kill(child, SIGTERM);
    return 1;
}
