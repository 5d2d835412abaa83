// The least an SDL 1.2 program can do with the viewers' window: open the same 800 x 600 x 32
// window on SDL's software path, fill it, flip it once and end. Built as bare_two_pictures
// (BARE_TWO_PICTURES), it does what a viewer does without --explore, with nothing of its own:
// the window titled, two pictures (two fills) each presented with SDL_Flip and followed by a
// wait for a key (SDL_WaitEvent, which the start-up benchmark's shim answers at once). The
// start-up benchmark measures the viewers against both.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace {

#ifdef BARE_TWO_PICTURES
constexpr const char* name = "bare_two_pictures";
#else
constexpr const char* name = "bare_window";
#endif

// Until a key press or a quit request, as a viewer's wait; false if SDL fails meanwhile.
[[maybe_unused]] bool wait_key_or_quit() {
    SDL_Event event;
    while (SDL_WaitEvent(&event) == 1)
        if (event.type == SDL_KEYDOWN || event.type == SDL_QUIT) return true;
    return false;
}

}  // namespace

int main(int, char**) {
    // The same defaults as the viewers' open_screen, so both take the same path.
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s: SDL_Init failed: %s\n", name, SDL_GetError());
        return 1;
    }
#ifdef BARE_TWO_PICTURES
    SDL_WM_SetCaption(name, name);
#endif
    SDL_Surface* window = SDL_SetVideoMode(800, 600, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (window == nullptr) {
        std::fprintf(stderr, "%s: SDL_SetVideoMode failed: %s\n", name, SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 255, 255, 255));
    SDL_Flip(window);
#ifdef BARE_TWO_PICTURES
    bool answered = wait_key_or_quit();
    if (answered) {
        SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 128, 128, 128));
        SDL_Flip(window);
        answered = wait_key_or_quit();
    }
    if (!answered) {
        std::fprintf(stderr, "%s: SDL_WaitEvent failed: %s\n", name, SDL_GetError());
        SDL_Quit();
        return 1;
    }
#endif
    SDL_Quit();
    return 0;
}
