#include "canvas.h"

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

void wait_key_or_quit() {
    SDL_Event event;
    for (;;) {
        if (SDL_WaitEvent(&event) == 0) return;  // an error leaves no event to look at
        if (event.type == SDL_KEYDOWN || event.type == SDL_QUIT) return;
    }
}

bool open_screen(const char* program_name) {
    // sdl12-compat on Linux has no SDL_main wrapper to shut SDL down at exit.
    std::atexit(SDL_Quit);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s: SDL_Init failed: %s\n", program_name, SDL_GetError());
        return false;
    }
    // With no display SDL falls back to a video driver that shows nothing and delivers no
    // keys, so the waits could never end: treat that as a failed start.
    char driver[32] = "";
    SDL_VideoDriverName(driver, sizeof driver);
    if (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        std::fprintf(stderr, "%s: SDL_Init failed: no display available (only the %s video driver)\n",
                     program_name, driver);
        return false;
    }
    SDL_WM_SetCaption(program_name, program_name);
    screen = SDL_SetVideoMode(800, 600, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (screen == nullptr) {
        std::fprintf(stderr, "%s: SDL_SetVideoMode failed: %s\n", program_name, SDL_GetError());
        return false;
    }
    return true;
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
