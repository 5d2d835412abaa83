// The viewers' window: opening it, its waits and events, and closing it.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

#include "desktop.h"
#include "start_up.h"
#include "window_system.h"

namespace {

// The flags the window was opened with, kept for the new surface of a resize.
// The window outlives the call that opened it.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
Uint32 video_flags = SDL_HWSURFACE | SDL_DOUBLEBUF;

// The event that ended a burst of pointer motion, taken off SDL's queue to see the burst's end:
// the next event there is.
// The waits read SDL's one process-wide queue.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::optional<SDL_Event> held;

// The next event; on X11 the process sleeps on the display connection in between (SDL 1.2's
// SDL_WaitEvent wakes every 10 ms to look). False if SDL reports an error while waiting.
bool next_event(SDL_Event& event) {
    if (held) {
        event = *held;
        held.reset();
        return true;
    }
    while (!SDL_PollEvent(&event))
        if (!window_system::sleep_until_input()) return SDL_WaitEvent(&event) == 1;
    return true;
}

// The last of the pointer motions queued right behind `event`, itself one: a motion after an
// event of another kind (the pointer leaving the window) came after that event, so the burst
// ends there, and that event is held for next_event.
void take_last_motion(SDL_Event& event) {
    SDL_Event later;
    while (SDL_PollEvent(&later)) {
        if (later.type != SDL_MOUSEMOTION) {
            held = later;
            return;
        }
        event = later;
    }
}

bool answers_wait(const SDL_keysym& key) {
    switch (window_system::classify_key_press(key)) {
        case window_system::KeyKind::answer: return true;
        case window_system::KeyKind::ignored: return false;
        case window_system::KeyKind::unknown: break;
    }
    return !is_modifier_key(key.sym);
}

// The latest of the events of `mask` queued behind `event`, which is one of them: a burst of
// resizing needs only its last. The mask is SDL 1.2's one value, or in a web page's SDL, whose
// SDL_PeepEvents takes a range of types, the first and last of its range.
template <class... Mask>
void take_latest(SDL_Event& event, Mask... mask) {
    SDL_Event later;
    while (SDL_PeepEvents(&later, 1, SDL_GETEVENT, mask...) == 1) event = later;
}

// Takes every event of `mask` off SDL's queue (the mask as take_latest has it).
template <class... Mask>
void drop_queued(Mask... mask) {
    SDL_Event dropped;
    while (SDL_PeepEvents(&dropped, 1, SDL_GETEVENT, mask...) == 1) {
    }
}

}  // namespace

bool is_modifier_key(SDLKey key) {
    // Named one by one: SDL 1.2 numbers them as one block, a web page's SDL otherwise (with one
    // number for Meta and Super).
    static constexpr SDLKey lone_keys[] = {
        SDLK_NUMLOCK, SDLK_CAPSLOCK, SDLK_SCROLLOCK, SDLK_RSHIFT, SDLK_LSHIFT,
        SDLK_RCTRL,   SDLK_LCTRL,    SDLK_RALT,      SDLK_LALT,   SDLK_RMETA,
        SDLK_LMETA,   SDLK_LSUPER,   SDLK_RSUPER,    SDLK_MODE,   SDLK_COMPOSE,
    };
    return std::find(std::begin(lone_keys), std::end(lone_keys), key) != std::end(lone_keys);
}

Input next_input() {
    SDL_Event event;
    while (next_event(event)) {
        switch (event.type) {
            case SDL_KEYDOWN:
                // A window manager's shortcut (Alt-Tab, Alt+F4) begins with a modifier that
                // reaches the window first; only the key that follows is the user's.
                if (answers_wait(event.key.keysym)) return {Input::key, event.key.keysym, 0, 0};
                break;
            case SDL_QUIT: return {Input::quit, {}, 0, 0};
            case SDL_VIDEOEXPOSE:
                // The window lost its contents (covered, or unmapped and mapped again); the
                // surface still holds the picture last presented.
                SDL_UpdateRect(screen, 0, 0, 0, 0);
                break;
            case SDL_VIDEORESIZE:
                take_latest(event, SDL_VIDEORESIZEMASK);
                return {Input::resize, {}, event.resize.w, event.resize.h};
            case SDL_MOUSEMOTION:
                take_last_motion(event);
                return {Input::pointer, {}, event.motion.x, event.motion.y};
            case SDL_ACTIVEEVENT:
                if ((event.active.state & SDL_APPMOUSEFOCUS) && event.active.gain == 0)
                    return {Input::pointer_gone, {}, 0, 0};
                break;
        }
    }
    return {Input::quit, {}, 0, 0};  // an error leaves no event to look at: stop waiting
}

std::optional<Input> pointer_now() {
    int x = 0, y = 0;
    const window_system::PointerPlace place =
        window_system::pointer_place(screen->w, screen->h, x, y);
    if (place == window_system::PointerPlace::unknown) return std::nullopt;
    // Older than the answer: what they say is past. Nothing has read more events off the
    // window system since it answered, so none newer goes.
    if (held && held->type == SDL_ACTIVEEVENT) held.reset();
    drop_queued(SDL_MOUSEMOTIONMASK);
    drop_queued(SDL_ACTIVEEVENTMASK);
    if (place == window_system::PointerPlace::outside) return Input{Input::pointer_gone, {}, 0, 0};
    return Input{Input::pointer, {}, x, y};
}

void wait_key_or_quit() {
    for (;;) {
        const Input input = next_input();
        if (input.kind == Input::key || input.kind == Input::quit) return;
    }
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

namespace {

// What a user can do about a display SDL cannot use: the one it tried, or that none is set.
std::string no_display_message() {
    if (const char* x = std::getenv("DISPLAY"); x != nullptr && x[0] != '\0')
        return std::string("cannot open display '") + x + "'";
    if (const char* w = std::getenv("WAYLAND_DISPLAY"); w != nullptr && w[0] != '\0')
        return std::string("cannot open Wayland display '") + w + "'";
    return "cannot open a display: DISPLAY is not set";
}

// Whether `a` is `b`, letters in either case: SDL takes its driver names so.
bool same_name(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

// When SDL cannot start its video: the display the chosen driver needs, or the driver itself.
std::string init_video_message() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver == nullptr || driver[0] == '\0')
        return std::string("SDL_Init failed: ") + SDL_GetError();
    if (same_name(driver, "x11")) {
        if (const char* x = std::getenv("DISPLAY"); x != nullptr && x[0] != '\0')
            return std::string("cannot open display '") + x + "'";
        return "cannot open a display: DISPLAY is not set";
    }
    if (same_name(driver, "wayland")) {
        if (const char* w = std::getenv("WAYLAND_DISPLAY"); w != nullptr && w[0] != '\0')
            return std::string("cannot open Wayland display '") + w + "'";
        return "cannot open a Wayland display: WAYLAND_DISPLAY is not set";
    }
    return std::string("cannot open a window: the video driver '") + driver +
           "' that SDL_VIDEODRIVER names is not available";
}

// When SDL started a video driver that shows nothing: the driver, where the user asked for it
// by name; else SDL fell back to it for want of a display.
std::string blind_driver_message(const char* driver) {
    const char* named = std::getenv("SDL_VIDEODRIVER");
    if (named == nullptr || !same_name(named, driver)) return no_display_message();
    return std::string("cannot open a window: the video driver '") + named +
           "' that SDL_VIDEODRIVER names shows no window";
}

std::string set_video_mode_message() {
    const int depth = window_system::display_depth();
    if (depth != 0 && depth < 24)
        return "cannot open a window: " + std::to_string(depth) +
               "-bit displays are not supported (24 or 32 bits per pixel needed)";
    return std::string("SDL_SetVideoMode failed: ") + SDL_GetError();
}

// The window is centred on the screen; on a screen smaller than it, centring would put its
// title bar off the top, so the top-left corner goes on the screen instead. A user's own
// position wins.
void place_window() {
    if (std::getenv("SDL_VIDEO_WINDOW_POS") || std::getenv("SDL_VIDEO_CENTERED")) return;
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (info == nullptr || info->current_w <= 0 || info->current_h <= 0 ||
        (info->current_w >= window_width && info->current_h >= window_height)) {
        centre_new_window();
        return;
    }
    const int x = std::max(0, (info->current_w - window_width) / 2);
    const int y = std::max(0, (info->current_h - window_height) / 2);
    set_environment_default("SDL_VIDEO_WINDOW_POS",
                            (std::to_string(x) + "," + std::to_string(y)).c_str());
}

// Opens the window; on failure, the reason for the one line to print.
bool open_video(const char* program_name, SDL_Surface* (*make_icon)(), std::string& failure) {
    if (init_video() != 0) {
        failure = init_video_message();
        return false;
    }
    // With no display SDL falls back to a video driver that shows nothing and delivers no
    // keys, so the waits could never end: treat that as a failed start. A user can also name
    // one (evdev is the dummy driver reading keys from the console's devices, with no picture).
    char driver[32] = "";
    SDL_VideoDriverName(driver, sizeof driver);
    if (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
        std::strcmp(driver, "evdev") == 0) {
        failure = blind_driver_message(driver);
        return false;
    }
    SDL_WM_SetCaption(program_name, program_name);
    SDL_Surface* icon =
        make_icon != nullptr && window_system::shows_window_icon() ? make_icon() : nullptr;
    if (icon != nullptr) set_window_icon(icon);
    place_window();
    screen = SDL_SetVideoMode(window_width, window_height, 32, video_flags);
    SDL_FreeSurface(icon);
    if (screen == nullptr) {
        failure = set_video_mode_message();
        return false;
    }
    window_system::attach(program_name);
    return true;
}

}  // namespace

// A place the user gives SDL (SDL_VIDEO_WINDOW_POS, SDL_VIDEO_CENTERED) wins over the centre;
// Ctrl+C and the other stop signals keep ending the program at once (start_video); a failure
// leaves nothing drawn.
bool open_screen(const char* program_name, SDL_Surface* (*make_icon)(), bool resizable) {
    open_standard_descriptors();
    video_flags = SDL_HWSURFACE | SDL_DOUBLEBUF | (resizable ? SDL_RESIZABLE : 0);
    std::string failure;
    const bool opened = start_video([&] { return open_video(program_name, make_icon, failure); });
    if (!opened) {
        // Said first, and with the stop signals free again: should SDL's shutdown hang on a
        // broken display, the user has the reason and can still stop the program.
        std::fprintf(stderr, "%s: %s\n", program_name, failure.c_str());
        SDL_Quit();
        release_window_icon();
        screen = nullptr;
    }
    return opened;
}

void close_screen() {
    held.reset();
    window_system::detach();
    SDL_Quit();
    release_window_icon();
}

bool resize_screen(const char* program_name, int width, int height) {
    screen = SDL_SetVideoMode(width, height, 32, video_flags);
    if (screen != nullptr) return true;
    std::fprintf(stderr, "%s: cannot resize the window: %s\n", program_name, SDL_GetError());
    return false;
}
