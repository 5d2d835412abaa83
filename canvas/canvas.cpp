#include "canvas.h"

#include <cstdio>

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

SDL_Surface* make_offscreen_surface(int width, int height) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0xff0000, 0x00ff00, 0x0000ff, 0);
}

bool open_offscreen_screen(const char* program_name) {
    screen = make_offscreen_surface(window_width, window_height);
    if (screen != nullptr) return true;
    std::fprintf(stderr, "%s: cannot make a surface to paint in: %s\n", program_name,
                 SDL_GetError());
    return false;
}

void close_offscreen_screen() {
    SDL_FreeSurface(screen);
    screen = nullptr;
}
