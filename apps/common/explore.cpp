#include "explore.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "desktop.h"
#include "explore_session.h"
#include "png_file.h"
#include "quote.h"
#include "status_area.h"

namespace explore {

Command command_for(const SDL_keysym& key) {
    const bool shifted = (key.mod & KMOD_SHIFT) != 0;
    const bool capitals = shifted != ((key.mod & KMOD_CAPS) != 0);
    // SDL names a keypad key by its digit whatever Num Lock says; with Num Lock off it is the
    // arrow or Page key printed under the digit.
    const bool keypad_moves = (key.mod & KMOD_NUM) == 0;
    switch (key.sym) {
        case SDLK_KP8:
            if (keypad_moves) return Command::modulus_up;
            break;
        case SDLK_KP2:
            if (keypad_moves) return Command::modulus_down;
            break;
        case SDLK_KP9:
            if (keypad_moves) return Command::modulus_up_10;
            break;
        case SDLK_KP3:
            if (keypad_moves) return Command::modulus_down_10;
            break;
        case SDLK_KP7:
            if (keypad_moves) return Command::home;
            break;
        case SDLK_UP: return Command::modulus_up;
        case SDLK_DOWN: return Command::modulus_down;
        case SDLK_PAGEUP: return Command::modulus_up_10;
        case SDLK_PAGEDOWN: return Command::modulus_down_10;
        case SDLK_HOME: return Command::home;
        case SDLK_PLUS:
        case SDLK_EQUALS:  // the key of + where + needs Shift
        case SDLK_KP_PLUS: return Command::cell_up;
        case SDLK_MINUS:
        case SDLK_KP_MINUS: return Command::cell_down;
        case SDLK_f: return Command::fit;
        case SDLK_SPACE:
        case SDLK_TAB: return Command::switch_picture;
        case SDLK_r: return capitals ? Command::seed_down : Command::seed_up;
        case SDLK_a: return capitals ? Command::sweep_down : Command::sweep_up;
        case SDLK_p: return Command::switch_palette;
        case SDLK_h: return Command::drop_picked;
        case SDLK_e: return Command::export_numbers;
        case SDLK_s: return Command::save;
        case SDLK_q:
        case SDLK_ESCAPE: return Command::quit;
        default: break;
    }
    return Command::none;
}

int stepped(int value, int step, int min, int max) {
    const long long v = static_cast<long long>(value) + step;
    return static_cast<int>(v < min ? min : v > max ? max : v);
}

namespace {

// The picture area's height in a window `window_height` pixels high: what the status area
// leaves.
int area_height(int window_height) { return std::max(0, window_height - status::height()); }

// Paints what `effects` asks for into the screen and presents it: the picture area only when
// what is shown changed (or where a flip swaps pages, whose other page is older), the status
// area whenever either changed. Presented whole: SDL 1.2 over SDL 2 (sdl12-compat) may leave an
// update of part of the window unshown until the next event.
void present(const Session& session, const Effects& effects) {
    if (effects.title) set_title(session.title());
    const bool picture = effects.paint || (effects.status && flips_pages(screen));
    if (!picture && !effects.status) return;
    if (picture) {
        lock_screen();
        session.picture().paint(screen, session.width(), session.height());
        unlock_screen();
    }
    status::show(screen, session.height(), session.lines(), session.legend());
    SDL_Flip(screen);
}

// Where `s` and `e` write `file_name`: in `folder`, or the working folder if null.
std::string path_of(const char* folder, const std::string& file_name) {
    return folder != nullptr ? picture_path(folder, file_name.c_str()) : file_name;
}

// What a save or an export that wrote `path` (or failed for `reason`) says; a failure also on
// standard error.
std::string outcome(const char* program, const std::string& path, bool written,
                    const std::string& reason) {
    if (written) return "saved " + shown_path(path);
    std::string said = cannot_write(path, reason);
    std::fprintf(stderr, "%s: %s\n", program, said.c_str());
    return said;
}

// Paints the picture area again into a surface of its own (a page-flipped screen may hold an
// older picture, and the status area is no part of it) and writes it.
std::string save_picture_area(const char* program, const Session& session, const char* folder) {
    const SDL_PixelFormat* f = screen->format;
    const int width = session.width(), height = session.height();
    SDL_Surface* picture =
        SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, f->Rmask, f->Gmask, f->Bmask, 0);
    const std::string path = path_of(folder, session.picture().file_name(width, height) + ".png");
    std::string reason = picture == nullptr ? SDL_GetError() : "";
    bool written = false;
    if (picture != nullptr) {
        session.picture().paint(picture, width, height);
        written = write_png(picture, path, reason);
        SDL_FreeSurface(picture);
    }
    return outcome(program, path, written, reason);
}

std::string export_numbers(const char* program, const Session& session, const char* folder) {
    const int width = session.width(), height = session.height();
    const std::string path = path_of(folder, session.picture().file_name(width, height) + ".csv");
    std::string reason;
    const bool written = write_text(session.picture().numbers(width, height), path, reason);
    return outcome(program, path, written, reason);
}

// How long next_input may sleep: until the session's next step, or for ever (-1) at rest.
int timeout_of(const Session& session) {
    const std::optional<Uint32> due = session.next_tick();
    if (!due) return -1;
    const Sint32 left = static_cast<Sint32>(*due - ticks());
    return left > 0 ? left : 0;
}

// The session's answer to one input.
Effects take(Session& session, const Input& input, Uint32 now) {
    switch (input.kind) {
        case Input::key: return session.key(input.keysym, now);
        case Input::key_up: return session.key_up(input.keysym);
        case Input::press: return session.press(input.button, input.x, input.y);
        case Input::release: return session.release(input.button, input.x, input.y);
        case Input::wheel: return session.wheel(input.button, input.x, input.y);
        case Input::pointer: return session.pointer(input.x, input.y);
        case Input::pointer_gone: return session.pointer_gone();
        case Input::quit: {
            Effects quit;
            quit.quit = true;
            return quit;
        }
        case Input::resize:  // the caller's, which resizes the screen first
        case Input::timeout: break;
    }
    return {};
}

}  // namespace

int run(const char* program, Picture& picture, const char* folder) {
    Session session(picture, screen->w, area_height(screen->h));
    Effects effects = session.start();
    for (;;) {
        if (effects.save) effects |= session.said(save_picture_area(program, session, folder));
        if (effects.export_numbers)
            effects |= session.said(export_numbers(program, session, folder));
        if (effects.quit) return 0;
        present(session, effects);

        const Input input = next_input(timeout_of(session));
        const Uint32 now = ticks();
        if (input.kind == Input::resize) {
            if (!resize_screen(program, input.x, input.y)) return 1;
            effects = session.resize(screen->w, area_height(screen->h));
            if (const std::optional<Input> at = pointer_now()) effects |= take(session, *at, now);
        } else {
            effects = take(session, input, now);
        }
        effects |= session.tick(now);
    }
}

}  // namespace explore
