// LD_PRELOAD shim for the start-up benchmark: every SDL_WaitEvent and SDL_PollEvent returns a
// key press at once (the viewers' waits poll on X11 and sleep on the display connection in
// between), so a viewer runs from start to end without a person. SDL_Flip is passed on to SDL and
// counts the process's threads each time; the most seen is written at exit to the file named by
// INSTANT_KEYS_THREADS, if set.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// An LD_PRELOAD shim's state: its hooks take no context.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
int most_threads = 0;

int thread_count() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 0;
    char line[256];
    int threads = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "Threads:", 8) == 0) threads = std::atoi(line + 8);
    std::fclose(status);
    return threads;
}

__attribute__((destructor)) void report_threads() {
    const char* path = std::getenv("INSTANT_KEYS_THREADS");
    if (path == nullptr || most_threads == 0) return;  // nothing flipped: not a program measured
    if (std::FILE* out = std::fopen(path, "w")) {
        std::fprintf(out, "%d\n", most_threads);
        std::fclose(out);
    }
}

}  // namespace

namespace {

int key_press(SDL_Event* event) {
    if (event != nullptr) {
        std::memset(event, 0, sizeof *event);
        event->type = SDL_KEYDOWN;
        event->key.type = SDL_KEYDOWN;
        event->key.state = SDL_PRESSED;
        event->key.keysym.sym = SDLK_SPACE;
    }
    return 1;
}

}  // namespace

int SDL_WaitEvent(SDL_Event* event) { return key_press(event); }
int SDL_PollEvent(SDL_Event* event) { return key_press(event); }

int SDL_Flip(SDL_Surface* surface) {
    using flip_function = int (*)(SDL_Surface*);
    // Looked up at the first flip, without a function-local static, whose guard would need the
    // C++ runtime (the shim is linked as C); the viewers flip from one thread.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
    static flip_function real_flip = nullptr;
    if (real_flip == nullptr)
        real_flip = reinterpret_cast<flip_function>(dlsym(RTLD_NEXT, "SDL_Flip"));
    if (real_flip == nullptr) {
        std::fprintf(stderr, "instant_keys: SDL_Flip not found: %s\n", dlerror());
        std::abort();
    }
    const int result = real_flip(surface);
    const int threads = thread_count();
    if (threads > most_threads) most_threads = threads;
    return result;
}
