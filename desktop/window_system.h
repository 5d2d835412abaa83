// What the window system under SDL adds to the window's waits: something a wait can sleep on
// (X11's display connection, a web page's next event), the keys SDL cannot name, and where the
// pointer really is. window.cpp uses it; window_system_x11.cpp implements it for X11,
// window_system_web.cpp for a web page (where the browser is the window system),
// window_system_none.cpp for every other system (nothing to add there).
#pragma once

#include <SDL.h>

namespace window_system {

/// After the window has opened: finds SDL's display connection, if it is an X11 one, and
/// notes the keys already held down; should that connection be lost, the program ends with
/// status 1 and "<program_name>: lost the connection to display '<name>'" on standard error.
/// Without one, everything below keeps SDL's own ways.
void attach(const char* program_name);
/// Forgets the connection; the next call to attach() starts afresh.
void detach();

enum class Woke {
    input,        ///< something came to read, or the sleep was cut short: look again
    timed_out,    ///< the timeout passed with nothing to read
    unavailable,  ///< nothing to sleep on, or the connection failed: the caller sleeps SDL's way
};
/// Blocks until the display connection has something to read (in a page: until the page's next
/// event), or for at most `timeout_ms` ms unless that is -1. In a page even a timeout of 0
/// hands the browser the events it holds.
Woke sleep_until_input(int timeout_ms);

enum class KeyKind {
    answer,   ///< a key that ends a wait
    ignored,  ///< a modifier, a lock, Compose or a dead key, or one held since the start
    unknown,  ///< the window system cannot tell: the caller decides by SDL's key
};
/// What the key press SDL reports as `key` is, taken from the window system's own view of it.
/// Called once for each SDL_KEYDOWN, in the order SDL delivers them.
KeyKind classify_key_press(const SDL_keysym& key);

enum class PointerPlace {
    unknown,  ///< the window system cannot be asked
    outside,  ///< off the window, or over another window in front of it
    inside,   ///< over the window
};
/// Where the pointer is now, asked of the window system itself rather than taken from SDL's
/// events; inside, (x, y) from the window's top-left corner (SDL's window is `width` x `height`).
PointerPlace pointer_place(int width, int height, int& x, int& y);

/// The default screen's depth in bits, or 0 where it cannot be told: for the message when
/// SDL cannot open its window.
int display_depth();

/// How the window gets its icon.
enum class IconWay {
    none,   ///< it shows none of its own (a web page, whose icon is the page's): none is painted
    sdl,    ///< through SDL (set_window_icon), before the window opens
    after,  ///< through set_icon below once the window is open, else SDL's way then
};
IconWay window_icon_way();

/// After attach: gives the window `icon`'s pixels (32 bits a pixel, shown opaque) as its icon
/// through the window system itself; false where there is none to do so. On X11 the pixels go
/// straight into the window's _NET_WM_ICON, where SDL would keep three copies of the icon for
/// as long as the window is open.
bool set_icon(SDL_Surface* icon);

}  // namespace window_system
