#include "explore.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "desktop.h"
#include "png_file.h"
#include "quote.h"

namespace explore {

Command command_for(const SDL_keysym& key) {
    const bool shifted = (key.mod & KMOD_SHIFT) != 0;
    const bool capitals = shifted != ((key.mod & KMOD_CAPS) != 0);
    switch (key.sym) {
        case SDLK_UP: return Command::modulus_up;
        case SDLK_DOWN: return Command::modulus_down;
        case SDLK_PAGEUP: return Command::modulus_up_10;
        case SDLK_PAGEDOWN: return Command::modulus_down_10;
        case SDLK_PLUS:
        case SDLK_EQUALS:  // the key of + where + needs Shift
        case SDLK_KP_PLUS: return Command::cell_up;
        case SDLK_MINUS:
        case SDLK_KP_MINUS: return Command::cell_down;
        case SDLK_f: return Command::fit;
        case SDLK_SPACE:
        case SDLK_TAB: return Command::switch_picture;
        case SDLK_r: return capitals ? Command::seed_down : Command::seed_up;
        case SDLK_p: return Command::switch_palette;
        case SDLK_s: return Command::save;
        case SDLK_q:
        case SDLK_ESCAPE: return Command::quit;
        default: return Command::none;
    }
}

int stepped(int value, int step, int min, int max) {
    const long long v = static_cast<long long>(value) + step;
    return static_cast<int>(v < min ? min : v > max ? max : v);
}

namespace {

void show(const Viewer& viewer) {
    lock_screen();
    viewer.paint(screen);
    unlock_screen();
    SDL_Flip(screen);
}

// Paints what is shown again into a surface of its own (a page-flipped screen may hold an older
// picture) and writes it; what happened, for the title.
std::string save(const Viewer& viewer, const char* folder) {
    const SDL_PixelFormat* f = screen->format;
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, screen->h, 32, f->Rmask,
                                                f->Gmask, f->Bmask, 0);
    const std::string name = viewer.file_name();
    const std::string path = folder != nullptr ? picture_path(folder, name.c_str()) : name;
    std::string reason = picture == nullptr ? SDL_GetError() : "";
    bool written = false;
    if (picture != nullptr) {
        viewer.paint(picture);
        written = write_png(picture, path, reason);
        SDL_FreeSurface(picture);
    }
    if (written) return "saved " + shown_path(path);
    std::string said = cannot_write(path, reason);
    std::fprintf(stderr, "%s: %s\n", viewer.program, said.c_str());
    return said;
}

}  // namespace

int run(const Viewer& viewer, const char* folder) {
    std::optional<std::pair<int, int>> pointer;
    std::string note;  // what the last save did, until the picture or the size changes
    std::string shown_title;
    const auto retitle = [&] {
        const int at[2] = {pointer ? pointer->first : 0, pointer ? pointer->second : 0};
        std::string title = viewer.title(pointer ? at : nullptr);
        if (!note.empty()) title += " | " + note;
        if (title != shown_title) set_title(title);
        shown_title = title;
    };
    show(viewer);
    retitle();
    for (;;) {
        const Input input = next_input();
        switch (input.kind) {
            case Input::quit: return 0;
            case Input::resize:
                if (!resize_screen(viewer.program, input.x, input.y)) return 1;
                if (const std::optional<Input> now = pointer_now()) {
                    if (now->kind == Input::pointer)
                        pointer = std::make_pair(now->x, now->y);
                    else
                        pointer.reset();
                }
                note.clear();
                show(viewer);
                break;
            case Input::pointer: pointer = std::make_pair(input.x, input.y); break;
            case Input::pointer_gone: pointer.reset(); break;
            case Input::key_up:
            case Input::press:
            case Input::release:
            case Input::wheel:
            case Input::timeout: break;
            case Input::key: {
                const Command command = command_for(input.keysym);
                if (command == Command::none) break;
                if (command == Command::quit) return 0;
                if (command == Command::save) {
                    note = save(viewer, folder);
                } else if (viewer.apply(command, screen->w, screen->h)) {
                    note.clear();
                    show(viewer);
                }
                break;
            }
        }
        retitle();
    }
}

}  // namespace explore
