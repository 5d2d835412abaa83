// The viewers' window: opening it, its waits, and closing it.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "canvas.h"
#include "desktop.h"

void open_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            const int null = open("/dev/null", O_RDWR);  // the lowest free number: fd
            if (null >= 0 && null != fd) close(null);
        }
}

namespace {

constexpr int window_width = 800;
constexpr int window_height = 600;

// The next event; on X11 the process sleeps on the display connection in between (SDL 1.2's
// SDL_WaitEvent wakes every 10 ms to look). False if SDL reports an error while waiting.
bool next_event(SDL_Event& event) {
    while (!SDL_PollEvent(&event))
        if (!desktop::sleep_until_input()) return SDL_WaitEvent(&event) == 1;
    return true;
}

bool answers_wait(const SDL_keysym& key) {
    switch (desktop::classify_key_press(key)) {
        case desktop::KeyKind::answer: return true;
        case desktop::KeyKind::ignored: return false;
        case desktop::KeyKind::unknown: break;
    }
    return !is_modifier_key(key.sym);
}

}  // namespace

void wait_key_or_quit() {
    SDL_Event event;
    while (next_event(event)) {  // an error leaves no event to look at: stop waiting
        switch (event.type) {
            case SDL_KEYDOWN:
                // A window manager's shortcut (Alt-Tab, Alt+F4) begins with a modifier that
                // reaches the window first; only the key that follows is the user's answer.
                if (answers_wait(event.key.keysym)) return;
                break;
            case SDL_QUIT:
                return;
            case SDL_VIDEOEXPOSE:
                // The window lost its contents (covered, or unmapped and mapped again); the
                // surface still holds the picture last presented.
                SDL_UpdateRect(screen, 0, 0, 0, 0);
                break;
        }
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

// What a user can do about a display SDL cannot use: the one it tried, or that none is set.
std::string no_display_message() {
    if (const char* x = std::getenv("DISPLAY"); x != nullptr && x[0] != '\0')
        return std::string("cannot open display '") + x + "'";
    if (const char* w = std::getenv("WAYLAND_DISPLAY"); w != nullptr && w[0] != '\0')
        return std::string("cannot open Wayland display '") + w + "'";
    return "cannot open a display: DISPLAY is not set";
}

std::string set_video_mode_message() {
    const int depth = desktop::display_depth();
    if (depth != 0 && depth < 24)
        return "cannot open a window: " + std::to_string(depth) +
               "-bit displays are not supported (24 or 32 bits per pixel needed)";
    return std::string("SDL_SetVideoMode failed: ") + SDL_GetError();
}

// On a screen smaller than the window, SDL would centre it with its title bar off the top:
// the top-left corner goes on the screen instead (a user's own position wins).
void keep_corner_on_screen() {
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (info == nullptr || info->current_w <= 0 || info->current_h <= 0) return;
    if (info->current_w >= window_width && info->current_h >= window_height) return;
    if (std::getenv("SDL_VIDEO_WINDOW_POS") || std::getenv("SDL_VIDEO_CENTERED")) return;
    const int x = std::max(0, (info->current_w - window_width) / 2);
    const int y = std::max(0, (info->current_h - window_height) / 2);
    setenv("SDL_VIDEO_WINDOW_POS", (std::to_string(x) + "," + std::to_string(y)).c_str(), 1);
}

// Opens the window; on failure, the reason for the one line to print.
bool open_video(const char* program_name, SDL_Surface* (*make_icon)(), std::string& failure) {
    if (init_video() != 0) {
        failure = std::string("SDL_Init failed: ") + SDL_GetError();
        return false;
    }
    // With no display SDL falls back to a video driver that shows nothing and delivers no
    // keys, so the waits could never end: treat that as a failed start.
    char driver[32] = "";
    SDL_VideoDriverName(driver, sizeof driver);
    if (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        failure = no_display_message();
        return false;
    }
    SDL_WM_SetCaption(program_name, program_name);
    SDL_Surface* icon = make_icon != nullptr ? make_icon() : nullptr;
    if (icon != nullptr) SDL_WM_SetIcon(icon, nullptr);
    keep_corner_on_screen();
    screen = SDL_SetVideoMode(window_width, window_height, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
    SDL_FreeSurface(icon);
    if (screen == nullptr) {
        failure = set_video_mode_message();
        return false;
    }
    desktop::attach();
    return true;
}

}  // namespace

bool open_screen(const char* program_name, SDL_Surface* (*make_icon)()) {
    open_standard_descriptors();
    // A fixed window painted twice needs no OpenGL: SDL's software framebuffer starts in a
    // third of the time and a seventh of the memory. A window made larger shows whole cells
    // in the picture's own colours, not blends. A user's own setting of each wins.
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0);

    // Held back while SDL installs its handlers; one that arrives meanwhile is delivered, with
    // its default action, once they are undone.
    sigset_t stops, previous;
    sigemptyset(&stops);
    for (int sig : stop_signals) sigaddset(&stops, sig);
    sigprocmask(SIG_BLOCK, &stops, &previous);
    std::string failure;
    const bool opened = open_video(program_name, make_icon, failure);
    restore_stop_signals();
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (!opened) {
        // Said first, and with the stop signals free again: should SDL's shutdown hang on a
        // broken display, the user has the reason and can still stop the program.
        std::fprintf(stderr, "%s: %s\n", program_name, failure.c_str());
        SDL_Quit();
        screen = nullptr;
    }
    return opened;
}

void close_screen() {
    desktop::detach();
    SDL_Quit();
}

