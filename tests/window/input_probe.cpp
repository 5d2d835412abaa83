// The desktop library's Input as a program sees it, for the window tests: opens the window
// (EXTRA_HEIGHT pixels taller), then writes each Input that next_input(TIMEOUT_MS) reports to
// FILE, one a line with the milliseconds the call took after an @, until a quit request.
// Usage: input_probe FILE TIMEOUT_MS EXTRA_HEIGHT
#include <cstdio>
#include <cstdlib>
#include <string>

#include "desktop.h"

namespace {

std::string said(const Input& input) {
    const std::string at = " " + std::to_string(input.x) + " " + std::to_string(input.y);
    switch (input.kind) {
        case Input::key: return std::string("key ") + SDL_GetKeyName(input.keysym.sym);
        case Input::key_up: return std::string("key_up ") + SDL_GetKeyName(input.keysym.sym);
        case Input::quit: return "quit";
        case Input::resize: return "resize" + at;
        case Input::pointer: return "pointer" + at;
        case Input::pointer_gone: return "pointer_gone";
        case Input::press: return "press " + std::to_string(input.button) + at;
        case Input::release: return "release " + std::to_string(input.button) + at;
        case Input::wheel: return "wheel " + std::to_string(input.button) + at;
        case Input::timeout: return "timeout";
    }
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: input_probe FILE TIMEOUT_MS EXTRA_HEIGHT\n");
        return 2;
    }
    std::FILE* log = std::fopen(argv[1], "w");
    if (log == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    if (!open_screen("input_probe", nullptr, false, std::atoi(argv[3]))) return 1;
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 255, 255));
    SDL_Flip(screen);
    const int timeout = std::atoi(argv[2]);
    for (;;) {
        const Uint32 start = ticks();
        const Input input = next_input(timeout);
        std::fprintf(log, "%s @%u\n", said(input).c_str(), static_cast<unsigned>(ticks() - start));
        std::fflush(log);
        if (input.kind == Input::quit) break;
    }
    close_screen();
    return std::fclose(log) == 0 ? 0 : 1;
}
