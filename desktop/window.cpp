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

// How often a wait with a timeout looks at SDL's queue where it has nothing to sleep on.
constexpr int look_every_ms = 10;

// The time left until `deadline` (of SDL_GetTicks), 0 once it has passed; differences of the
// wrapping counter stay right across its wrap.
int time_left(Uint32 deadline) {
    const auto left = static_cast<Sint32>(deadline - SDL_GetTicks());
    return left > 0 ? left : 0;
}

enum class Next { event, timed_out, failed };

// The next event, before `deadline` unless `forever`; on X11 the process sleeps on the display
// connection in between (SDL 1.2's SDL_WaitEvent wakes every 10 ms to look). Failed if SDL
// reports an error while waiting.
Next next_event(SDL_Event& event, bool forever, Uint32 deadline) {
    if (held) {
        event = *held;
        held.reset();
        return Next::event;
    }
    bool last_look = false;  // the time is up: one more look at the queue, then no more
    for (;;) {
        if (SDL_PollEvent(&event)) return Next::event;
        if (last_look) return Next::timed_out;
        // A wake-up may come early (a signal, traffic that brings no event): the loop sleeps
        // again for what is left.
        const int left = forever ? -1 : time_left(deadline);
        switch (window_system::sleep_until_input(left)) {
            case window_system::Woke::input: break;
            case window_system::Woke::timed_out:
                // By SDL's clock: another clock's timer may end a moment before it.
                last_look = time_left(deadline) == 0;
                break;
            case window_system::Woke::unavailable:
                if (forever) return SDL_WaitEvent(&event) == 1 ? Next::event : Next::failed;
                if (left == 0)
                    last_look = true;
                else
                    SDL_Delay(static_cast<Uint32>(std::min(left, look_every_ms)));
                break;
        }
    }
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

// The keys whose presses next_input reported and whose releases it has not: only those get
// a key_up, so a program sees every press it was told of end, and no other.
class KeysDown {
public:
    void add(const SDL_keysym& key) {
        if (find(key) == count_ && count_ < capacity) keys_[count_++] = key;
    }
    // Whether `key` was down; it is not any more.
    bool remove(const SDL_keysym& key) {
        const int i = find(key);
        if (i == count_) return false;
        keys_[i] = keys_[--count_];
        return true;
    }
    // After `releasing` was set (the window lost the keyboard): one of the keys still down,
    // released, until none is left.
    bool take_released(SDL_keysym& key) {
        if (!releasing) return false;
        if (count_ == 0) {
            releasing = false;
            return false;
        }
        key = keys_[--count_];
        return true;
    }
    void clear() {
        count_ = 0;
        releasing = false;
    }

    bool releasing = false;

private:
    // A release names its key as the press did; keys SDL has no name for only by the window
    // system's code.
    int find(const SDL_keysym& key) const {
        int i = 0;
        while (i < count_ && (keys_[i].sym != key.sym ||
                              (key.sym == SDLK_UNKNOWN && keys_[i].scancode != key.scancode)))
            ++i;
        return i;
    }

    static constexpr int capacity = 32;  // more keys than hands hold down at once
    SDL_keysym keys_[capacity] = {};
    int count_ = 0;
};

// The waits read SDL's one process-wide queue.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
KeysDown keys_down;

// SDL 1.2 reports each step of the wheel as a press and a release of button 4 (up) or 5
// (down), of which the press is the step. A web page's SDL does so too, though its headers no
// longer name the two buttons.
constexpr int wheel_up_button = 4;
constexpr int wheel_down_button = 5;

std::optional<Input> button_input(const SDL_MouseButtonEvent& button) {
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    if (button.button == wheel_up_button || button.button == wheel_down_button) {
        if (!down) return std::nullopt;
        return Input{
            Input::wheel, {}, button.x, button.y, button.button == wheel_up_button ? 1 : -1};
    }
    return Input{down ? Input::press : Input::release, {}, button.x, button.y, button.button};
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

Input next_input(int timeout_ms) {
    const bool forever = timeout_ms < 0;
    const Uint32 deadline = SDL_GetTicks() + static_cast<Uint32>(forever ? 0 : timeout_ms);
    SDL_Event event;
    for (;;) {
        SDL_keysym released{};
        if (keys_down.take_released(released)) return {Input::key_up, released, 0, 0, 0};
        switch (next_event(event, forever, deadline)) {
            case Next::event: break;
            case Next::timed_out: return {Input::timeout, {}, 0, 0, 0};
            // An error leaves no event to look at: stop waiting.
            case Next::failed: return {Input::quit, {}, 0, 0, 0};
        }
        switch (event.type) {
            case SDL_KEYDOWN:
                // A window manager's shortcut (Alt-Tab, Alt+F4) begins with a modifier that
                // reaches the window first; only the key that follows is the user's.
                if (answers_wait(event.key.keysym)) {
                    keys_down.add(event.key.keysym);
                    return {Input::key, event.key.keysym, 0, 0, 0};
                }
                break;
            case SDL_KEYUP:
                if (keys_down.remove(event.key.keysym))
                    return {Input::key_up, event.key.keysym, 0, 0, 0};
                break;
            case SDL_QUIT: return {Input::quit, {}, 0, 0, 0};
            case SDL_VIDEOEXPOSE:
                // The window lost its contents (covered, or unmapped and mapped again); the
                // surface still holds the picture last presented.
                SDL_UpdateRect(screen, 0, 0, 0, 0);
                break;
            case SDL_VIDEORESIZE:
                take_latest(event, SDL_VIDEORESIZEMASK);
                return {Input::resize, {}, event.resize.w, event.resize.h, 0};
            case SDL_MOUSEMOTION:
                take_last_motion(event);
                return {Input::pointer, {}, event.motion.x, event.motion.y, 0};
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (const std::optional<Input> input = button_input(event.button)) return *input;
                break;
            case SDL_ACTIVEEVENT:
                // Keys released in another window send this one no releases: whatever is still
                // down counts as released as the focus goes.
                if ((event.active.state & SDL_APPINPUTFOCUS) && event.active.gain == 0)
                    keys_down.releasing = true;
                if ((event.active.state & SDL_APPMOUSEFOCUS) && event.active.gain == 0)
                    return {Input::pointer_gone, {}, 0, 0, 0};
                break;
        }
    }
}

Uint32 ticks() { return SDL_GetTicks(); }

std::optional<Input> pointer_now() {
    int x = 0, y = 0;
    const window_system::PointerPlace place =
        window_system::pointer_place(screen->w, screen->h, x, y);
    if (place == window_system::PointerPlace::unknown) return std::nullopt;
    // Older than the answer: what they say is past. Nothing has read more events off the
    // window system since it answered, so none newer goes.
    // The keyboard's going, among them, is not past: it still releases the keys held.
    const auto drop = [](const SDL_Event& active) {
        if ((active.active.state & SDL_APPINPUTFOCUS) && active.active.gain == 0)
            keys_down.releasing = true;
    };
    if (held && held->type == SDL_ACTIVEEVENT) {
        drop(*held);
        held.reset();
    }
    drop_queued(SDL_MOUSEMOTIONMASK);
    SDL_Event active;
    while (SDL_PeepEvents(&active, 1, SDL_GETEVENT, SDL_ACTIVEEVENTMASK) == 1) drop(active);
    if (place == window_system::PointerPlace::outside)
        return Input{Input::pointer_gone, {}, 0, 0, 0};
    return Input{Input::pointer, {}, x, y, 0};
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
void place_window(int width, int height) {
    if (std::getenv("SDL_VIDEO_WINDOW_POS") || std::getenv("SDL_VIDEO_CENTERED")) return;
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (info == nullptr || info->current_w <= 0 || info->current_h <= 0 ||
        (info->current_w >= width && info->current_h >= height)) {
        centre_new_window();
        return;
    }
    const int x = std::max(0, (info->current_w - width) / 2);
    const int y = std::max(0, (info->current_h - height) / 2);
    set_environment_default("SDL_VIDEO_WINDOW_POS",
                            (std::to_string(x) + "," + std::to_string(y)).c_str());
}

// Opens the window; on failure, the reason for the one line to print.
bool open_video(const char* program_name, SDL_Surface* (*make_icon)(), int height,
                std::string& failure) {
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
    const window_system::IconWay icon_way =
        make_icon != nullptr ? window_system::window_icon_way() : window_system::IconWay::none;
    SDL_Surface* icon = icon_way == window_system::IconWay::sdl ? make_icon() : nullptr;
    if (icon != nullptr) set_window_icon(icon);
    place_window(window_width, height);
    screen = SDL_SetVideoMode(window_width, height, 32, video_flags);
    SDL_FreeSurface(icon);
    if (screen == nullptr) {
        failure = set_video_mode_message();
        return false;
    }
    window_system::attach(program_name);
    if (icon_way == window_system::IconWay::after) {
        icon = make_icon();
        // Not X11's window after all (SDL on Wayland): SDL's way, which takes it late too.
        if (icon != nullptr && !window_system::set_icon(icon)) set_window_icon(icon);
        SDL_FreeSurface(icon);
    }
    return true;
}

}  // namespace

// A place the user gives SDL (SDL_VIDEO_WINDOW_POS, SDL_VIDEO_CENTERED) wins over the centre;
// Ctrl+C and the other stop signals keep ending the program at once (start_video); a failure
// leaves nothing drawn.
bool open_screen(const char* program_name, SDL_Surface* (*make_icon)(), bool resizable,
                 int extra_height) {
    open_standard_descriptors();
    video_flags = SDL_HWSURFACE | SDL_DOUBLEBUF | (resizable ? SDL_RESIZABLE : 0);
    std::string failure;
    const bool opened = start_video(
        [&] { return open_video(program_name, make_icon, window_height + extra_height, failure); });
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
    keys_down.clear();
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
