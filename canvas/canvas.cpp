#include "canvas.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

SDL_Surface* screen = nullptr;

void draw_line(int x0, int y0, int x1, int y1, Uint32 value) {
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    const int sx = dx > 0 ? 1 : -1;
    const int sy = dy > 0 ? 1 : -1;
    const int adx = dx < 0 ? -dx : dx;
    const int ady = dy < 0 ? -dy : dy;
    // One loop covers every case: vertical and horizontal lines never take a minor step
    // (minor = 0), diagonals always do (minor = major), a single point has major = 0.
    const bool steep = ady > adx;
    const int major = steep ? ady : adx;
    const int minor = steep ? adx : ady;

    int x = x0;
    int y = y0;
    put_pixel(x, y, value);
    int e = 0;
    for (int k = 0; k < major; ++k) {
        e += minor;
        const bool minor_step = e >= major;
        if (minor_step) e -= major;
        if (steep) {
            y += sy;
            if (minor_step) x += sx;
        } else {
            x += sx;
            if (minor_step) y += sy;
        }
        put_pixel(x, y, value);
    }
}

void draw_rect(int x0, int y0, int x1, int y1, Uint32 value) {
    draw_line(x0, y0, x1, y0, value);
    draw_line(x0, y1, x1, y1, value);
    draw_line(x0, y0, x0, y1, value);
    draw_line(x1, y1, x1, y0, value);
}

bool is_modifier_key(SDLKey key) {
    // SDL numbers the lock and modifier keys as one block: Num, Caps and Scroll Lock, right and
    // left Shift, Ctrl, Alt, Meta and Super, then Mode (AltGr) and Compose.
    static_assert(SDLK_COMPOSE - SDLK_NUMLOCK == 14, "fifteen lock and modifier keys");
    return key >= SDLK_NUMLOCK && key <= SDLK_COMPOSE;
}

void wait_key_or_quit() {
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {  // an error leaves no event to look at: stop waiting
        switch (event.type) {
            case SDL_KEYDOWN:
                // A window manager's shortcut (Alt-Tab, Alt+F4) begins with a modifier that
                // reaches the window first; only the key that follows is the user's answer.
                if (!is_modifier_key(event.key.keysym.sym)) return;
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

bool fail(const char* program_name, const char* what, const char* detail) {
    std::fprintf(stderr, "%s: %s: %s\n", program_name, what, detail);
    SDL_Quit();
    return false;
}

bool open_video(const char* program_name, SDL_Surface* (*make_icon)()) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return fail(program_name, "SDL_Init failed", SDL_GetError());
    // With no display SDL falls back to a video driver that shows nothing and delivers no
    // keys, so the waits could never end: treat that as a failed start.
    char driver[32] = "";
    SDL_VideoDriverName(driver, sizeof driver);
    if (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        char detail[96];
        std::snprintf(detail, sizeof detail, "no display found (SDL offers only its %s video driver)",
                      driver);
        return fail(program_name, "cannot open a window", detail);
    }
    SDL_WM_SetCaption(program_name, program_name);
    SDL_Surface* icon = make_icon != nullptr ? make_icon() : nullptr;
    if (icon != nullptr) SDL_WM_SetIcon(icon, nullptr);
    screen = SDL_SetVideoMode(800, 600, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
    SDL_FreeSurface(icon);
    if (screen == nullptr) return fail(program_name, "SDL_SetVideoMode failed", SDL_GetError());
    return true;
}

}  // namespace

bool open_screen(const char* program_name, SDL_Surface* (*make_icon)()) {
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
    const bool opened = open_video(program_name, make_icon);
    restore_stop_signals();
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return opened;
}

void close_screen() {
    SDL_Quit();
}

bool flips_pages(const SDL_Surface* surface) {
    const Uint32 page_flipping = SDL_HWSURFACE | SDL_DOUBLEBUF;
    return (surface->flags & page_flipping) == page_flipping;
}

void lock_screen() {
    if (SDL_MUSTLOCK(screen)) SDL_LockSurface(screen);
}

void unlock_screen() {
    if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
}
