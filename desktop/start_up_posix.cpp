#include "start_up.h"

#include <fcntl.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <SDL.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "desktop.h"

void open_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            const int null = open("/dev/null", O_RDWR);  // the lowest free number: fd
            if (null >= 0 && null != fd) close(null);
        }
}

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

// libwayland writes a line of its own when SDL asks it for a display it cannot have: with
// no runtime folder and no socket given in full.
bool wayland_out_of_reach() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return (runtime == nullptr || runtime[0] != '/') && std::getenv("WAYLAND_SOCKET") == nullptr &&
           (name == nullptr || name[0] != '/');
}

}  // namespace

bool start_video(const std::function<bool()>& open_video) {
    // A fixed window painted twice needs no OpenGL: SDL's software framebuffer starts in a
    // third of the time and a seventh of the memory. A window made larger shows whole cells
    // in the picture's own colours, not blends. A user's own setting of each wins.
    set_environment_default("SDL_RENDER_DRIVER", "software");
    set_environment_default("SDL_FRAMEBUFFER_ACCELERATION", "0");
    set_environment_default("SDL12COMPAT_SCALE_METHOD", "nearest");

    // Held back while SDL installs its handlers; one that arrives meanwhile is delivered, with
    // its default action, once they are undone.
    sigset_t stops, previous;
    sigemptyset(&stops);
    for (int sig : stop_signals) sigaddset(&stops, sig);
    sigprocmask(SIG_BLOCK, &stops, &previous);
    const bool opened = open_video();
    restore_stop_signals();
    sigprocmask(SIG_SETMASK, &previous, nullptr);
#ifdef __GLIBC__
    // What SDL's and Xlib's start and the icon freed stays the process's, kept by glibc for
    // later allocations, which a viewer showing its pictures hardly makes: given back, the
    // waits hold only what they use.
    if (opened) malloc_trim(0);
#endif
    return opened;
}

int init_video() {
    if (!wayland_out_of_reach()) return SDL_Init(SDL_INIT_VIDEO);
    const int saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    const int result = SDL_Init(SDL_INIT_VIDEO);
    if (saved >= 0 && null >= 0) dup2(saved, STDERR_FILENO);
    if (saved >= 0) close(saved);
    if (null >= 0) close(null);
    return result;
}

void centre_new_window() {}  // SDL (sdl12-compat) centres it

void set_window_icon(SDL_Surface* icon) { SDL_WM_SetIcon(icon, nullptr); }

void release_window_icon() {}  // SDL keeps its own copy

void set_environment_default(const char* name, const char* value) { setenv(name, value, 0); }
