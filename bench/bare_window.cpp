// The least an SDL 1.2 program can do with the viewers' window: open the same 800 x 600 x 32
// window on SDL's software path, fill it, flip it once and end. The start-up benchmark measures
// the viewers against it.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int, char**) {
    // The same defaults as the viewers' open_screen, so both take the same path.
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* window = SDL_SetVideoMode(800, 600, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (window == nullptr) {
        std::fprintf(stderr, "bare_window: SDL_SetVideoMode failed: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 255, 255, 255));
    SDL_Flip(window);
    SDL_Quit();
    return 0;
}
