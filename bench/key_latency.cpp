// LD_PRELOAD shim for the key-to-picture benchmark: the time from SDL handing the program a key
// press, a wheel step or a drag's motion (SDL_PollEvent returning SDL_KEYDOWN, the press of
// button 4 or 5, or SDL_MOUSEMOTION with the left button held) to the SDL_Flip after it
// returning, that is, to the picture it asked for being presented. Each time is appended in
// microseconds to the file named by KEY_LATENCY_FILE as the program runs; with
// KEY_LATENCY_FLIPS set, the time of every flip (microseconds of CLOCK_MONOTONIC) to the file it
// names, for the rate of a sweep.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long now_us() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000LL + t.tv_nsec / 1000;
}

// SDL's event filter takes no context.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
long long key_seen = -1;  // when the input the next flip answers arrived, or -1 for none

template <class F>
F real(const char* name) {
    F f = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
    if (f == nullptr) {
        std::fprintf(stderr, "key_latency: %s not found: %s\n", name, dlerror());
        std::abort();
    }
    return f;
}

}  // namespace

int SDL_PollEvent(SDL_Event* event) {
    static const auto poll = real<int (*)(SDL_Event*)>("SDL_PollEvent");
    const int got = poll(event);
    if (got != 1 || event == nullptr) return got;
    // A key that changes nothing (Up at the largest modulus) makes no flip: the time runs from
    // the key the flip answers. The motions of a drag merge into one step: the time runs from
    // the first.
    const bool wheel =
        event->type == SDL_MOUSEBUTTONDOWN && (event->button.button == SDL_BUTTON_WHEELUP ||
                                               event->button.button == SDL_BUTTON_WHEELDOWN);
    const bool drag =
        event->type == SDL_MOUSEMOTION && (event->motion.state & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
    if (event->type == SDL_KEYDOWN || wheel) key_seen = now_us();
    if (drag && key_seen < 0) key_seen = now_us();
    return got;
}

int SDL_Flip(SDL_Surface* surface) {
    static const auto flip = real<int (*)(SDL_Surface*)>("SDL_Flip");
    const int result = flip(surface);
    if (const char* path = std::getenv("KEY_LATENCY_FLIPS"))
        if (std::FILE* out = std::fopen(path, "a")) {
            std::fprintf(out, "%lld\n", now_us());
            std::fclose(out);
        }
    if (key_seen >= 0) {
        const long long took = now_us() - key_seen;
        key_seen = -1;
        if (const char* path = std::getenv("KEY_LATENCY_FILE"))
            if (std::FILE* out = std::fopen(path, "a")) {
                std::fprintf(out, "%lld\n", took);
                std::fclose(out);
            }
    }
    return result;
}
