// The viewers' window on a desktop: opening and closing it, presenting what the canvas painted
// into `screen`, and the waits for the user. What differs between platforms is in the files
// named for them (start_up_*.cpp, window_system_*.cpp); the drawing itself is the canvas's.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "canvas.h"

/// The size the window opens at; the user may resize it later.
constexpr int window_width = 800;
constexpr int window_height = 600;

/// Opens any of descriptors 0, 1 and 2 that is closed on /dev/null, so the next file opened
/// cannot take one (SDL's X connection on 2 would get every message meant for standard error).
/// A viewer's first step once it has read its command line (whose --help into a closed output
/// must fail); open_screen does it too.
void open_standard_descriptors();

/// Opens the window_width x (window_height + extra_height) x 32 window `screen` titled
/// `program_name`, centred unless the user placed it, with make_icon()'s icon (new sizes through
/// next_input if resizable). On failure prints "<program_name>: <why>" on standard error, shuts
/// SDL down, returns false.
bool open_screen(const char* program_name, SDL_Surface* (*make_icon)() = nullptr,
                 bool resizable = false, int extra_height = 0);

/// Shuts SDL down, which closes the window: the program's last step, never run at exit (on a
/// lost display SDL's shutdown would wait forever on the dead connection).
void close_screen();

/// After the user resized the window: a new surface of width x height in `screen`. On failure
/// prints "<program_name>: cannot resize the window: <why>" and returns false.
bool resize_screen(const char* program_name, int width, int height);

/// The window's title.
void set_title(const std::string& title);

/// True where SDL_Flip really swaps two buffers, so the one handed back after a flip holds an
/// older picture: a hardware surface with SDL_DOUBLEBUF.
bool flips_pages(const SDL_Surface* surface);

/// Lock `screen` for direct pixel access where SDL requires it; a no-op elsewhere.
void lock_screen();
void unlock_screen();

/// Paints one picture into `screen` (paint(rows)), locked where SDL requires it, and presents it.
template <class Paint>
void present_picture(Paint&& paint) {
    lock_screen();
    paint(screen_rows());
    unlock_screen();
    SDL_Flip(screen);
}

/// Starts the page to paint in again: fills it with `background` (outside the lock, as
/// SDL_FillRect locks for itself) and paints `shown` into it. After a real page flip (see
/// flips_pages) this brings the page handed back up to the picture on the screen, so the next
/// picture is painted over that one.
template <class Paint>
void repaint_page(Uint32 background, Paint&& shown) {
    SDL_FillRect(screen, nullptr, background);
    lock_screen();
    shown(screen_rows());
    unlock_screen();
}

/// True for the lock and modifier keys (Shift, Ctrl, Alt, AltGr/Mode, Meta, Super, Caps Lock,
/// Num Lock, Scroll Lock, Compose) by SDL's names: pressed alone they are no answer to a wait.
/// The rule where the window system cannot name a key itself (see wait_key_or_quit).
bool is_modifier_key(SDLKey key);

/// Blocks until a key press that answers, or a quit request, arrives; presents `screen` again
/// whenever the window has lost its contents; drops every other event. Also returns if SDL
/// reports an error while waiting. The process sleeps meanwhile. A key answers unless it is a
/// modifier, a lock, Compose or a dead key, or has been held down since the window appeared.
void wait_key_or_quit();

/// What the user did, for a program that answers more than one key.
struct Input {
    enum Kind {
        key,           ///< a key that would answer wait_key_or_quit: `keysym`
        quit,          ///< a quit request (the close button), or SDL failed while waiting
        resize,        ///< the window was resized to `x` x `y`
        pointer,       ///< the pointer moved to (`x`, `y`) inside the window, buttons held or not
        pointer_gone,  ///< the pointer left the window
        key_up,        ///< the release of a key reported as `key` (of no other): `keysym`
        press,         ///< mouse `button` (SDL's number, 1 the left) went down at (`x`, `y`)
        release,       ///< mouse `button` came up at (`x`, `y`)
        wheel,         ///< a wheel step at (`x`, `y`): `button` +1 up (SDL's 4), -1 down (5)
        timeout,       ///< nothing came within next_input's timeout
    } kind;
    SDL_keysym keysym;
    int x, y;
    int button;
};

/// Sleeps until the next Input, dropping the events that are none (a modifier's press, the
/// release of a key never reported pressed, the wheel's releases) and presenting `screen` again
/// when the window has lost its contents. Of pointer motions queued one after another only the
/// last is reported. With `timeout_ms` >= 0, sleeps at most that long (0: takes only what is
/// queued) and then returns {Input::timeout}; -1 waits for ever, with no wake-ups of its own.
Input next_input(int timeout_ms = -1);

/// Milliseconds from a steady clock that starts with SDL (SDL_GetTicks), for timing held keys
/// and steps against next_input's timeouts.
Uint32 ticks();

/// Where the pointer is now, asked of the window system instead of read from SDL's events: for a
/// window just resized, whose pointer events still queued were placed against its old size (SDL
/// stretches the old picture over the new window until the program resizes the screen). Those
/// events, and the pointer's comings and goings queued with them, are dropped: a pointer Input
/// at (x, y), or pointer_gone. Nothing, and nothing dropped, where the window system cannot tell.
std::optional<Input> pointer_now();
