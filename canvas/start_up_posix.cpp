#include "start_up.h"

#include <csignal>
#include <cstdlib>

namespace {

// The signals that end a program when a user or a session asks it to stop.
constexpr int stop_signals[] = {SIGINT, SIGTERM, SIGHUP};

// SDL turns SIGINT and SIGTERM into quit requests, which only end the current wait. Give them
// back their default action (a signal the caller ignores, as nohup does, stays ignored).
void restore_stop_signals() {
    for (int sig : stop_signals) {
        struct sigaction current;
        if (sigaction(sig, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
            std::signal(sig, SIG_DFL);
    }
}

}  // namespace

bool start_video(const std::function<bool()>& open_video) {
    // A fixed window painted twice needs no OpenGL: SDL's software framebuffer starts in a
    // third of the time and a seventh of the memory. A user's own setting of either wins.
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);

    // Held back while SDL installs its handlers; one that arrives meanwhile is delivered, with
    // its default action, once they are undone.
    sigset_t stops, previous;
    sigemptyset(&stops);
    for (int sig : stop_signals) sigaddset(&stops, sig);
    sigprocmask(SIG_BLOCK, &stops, &previous);
    const bool opened = open_video();
    restore_stop_signals();
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return opened;
}
