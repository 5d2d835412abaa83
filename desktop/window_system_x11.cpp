// X11 under SDL: the connection SDL reads its events from (SDL_GetWMInfo hands it out), to sleep
// on while a wait has nothing to do, the X key behind each SDL key press, to tell modifiers,
// Compose and dead keys from answers whatever name SDL gives them, and the window's icon.
//
// SDL 1.2's key events carry the X keycode in `scancode` only for the keys SDL knows (a right
// Alt turned into Compose comes as scancode 0, key 0). So every key press and release is also
// noted as Xlib takes it off the wire, in order; each SDL key press then takes the next press
// noted, the one it was made from.
#include "window_system.h"

#include <poll.h>
#include <unistd.h>

#include <bitset>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <vector>

#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlibint.h>  // XESetWireToEvent; it also defines min and max as macros
#include <X11/Xutil.h>
#include <X11/keysym.h>
#undef min
#undef max

namespace window_system {
namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

// Xlib's event converters take no context: the hook finds the display and the converters it
// replaced here.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
Display* display = nullptr;
WireToEvent previous_converter[LASTEvent] = {};
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
constexpr int hooked_events[] = {KeyPress, KeyRelease, KeymapNotify};

struct Press {
    unsigned keycode;
    unsigned state;  // modifiers and group, as in the X event
};
// Presses seen on the wire that SDL has not delivered yet; far more than a person can type
// between two looks at SDL's queue. When full, the oldest goes.
constexpr int ring_size = 64;
// Filled by the converter hook (no context of its own), read by the waits.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
Press presses[ring_size];
int first_press = 0;
int press_count = 0;

std::bitset<256> down;           // keys down by the presses and releases seen
std::bitset<256> held_at_start;  // down when the window appeared, not released since
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

void note_press(const XKeyEvent& key) {
    // An autorepeat press of a key that is already down makes no SDL key press.
    if (down[key.keycode]) return;
    down.set(key.keycode);
    if (press_count == ring_size) {
        first_press = (first_press + 1) % ring_size;
        --press_count;
    }
    presses[(first_press + press_count) % ring_size] = {key.keycode, key.state};
    ++press_count;
}

// Runs inside Xlib as it converts an event, with the display locked: no Xlib calls here.
Bool note_event(Display* d, XEvent* event, xEvent* wire) {
    const int type = wire->u.u.type & 0x7f;
    const Bool converted = previous_converter[type](d, event, wire);
    if (!converted) return converted;
    if (type == KeyPress) {
        note_press(event->xkey);
    } else if (type == KeyRelease) {
        down.reset(event->xkey.keycode);
        held_at_start.reset(event->xkey.keycode);
    } else if (type == KeymapNotify) {
        // The keys down as the window gets the focus: one released elsewhere meanwhile is
        // neither down nor held any more.
        for (unsigned k = 8; k < 256; ++k)
            if (!(event->xkeymap.key_vector[k / 8] & (1 << (k % 8)))) {
                down.reset(k);
                held_at_start.reset(k);
            }
    }
    return converted;
}

// Modifiers and locks by Xlib's own test, plus what it leaves out: Scroll Lock, Compose and
// the dead keys, each of which only prepares the key that follows.
bool is_lone_key(KeySym sym) {
    return IsModifierKey(sym) || sym == XK_Scroll_Lock || sym == XK_Multi_key ||
           (sym >= XK_dead_grave && sym <= XK_dead_longsolidusoverlay);
}

bool take_press(const SDL_keysym& key, Press& press) {
    // SDL's scancode, where it has one, is the keycode: presses before it were not delivered.
    if (key.scancode != 0) {
        for (int i = 0; i < press_count; ++i) {
            const Press& p = presses[(first_press + i) % ring_size];
            if (p.keycode != key.scancode) continue;
            press = p;
            first_press = (first_press + i + 1) % ring_size;
            press_count -= i + 1;
            return true;
        }
        press = {key.scancode, 0};  // a press SDL made up, as on a change of focus
        return true;
    }
    if (press_count == 0) return false;
    press = presses[first_press];
    first_press = (first_press + 1) % ring_size;
    --press_count;
    return true;
}

// Xlib's I/O error handler takes no context.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
const char* program = "";  // the program's name, for the message when the X server goes away

// Xlib's own handler says it in two lines that do not name the program, then exits; a handler
// must not return. _exit, as anything run at exit that still used the dead connection would
// come back here.
int lost_display(Display* d) {
    std::fprintf(stderr, "%s: lost the connection to display '%s'\n", program, DisplayString(d));
    _exit(1);
}

}  // namespace

void attach(const char* program_name) {
    detach();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11 ||
        info.info.x11.display == nullptr)
        return;
    display = info.info.x11.display;
    program = program_name;
    XSetIOErrorHandler(lost_display);
    char keys[32];
    XQueryKeymap(display, keys);
    for (unsigned k = 8; k < 256; ++k)
        if (keys[k / 8] & (1 << (k % 8))) held_at_start.set(k);
    for (int type : hooked_events)
        previous_converter[type] = XESetWireToEvent(display, type, note_event);
}

void detach() {
    if (display != nullptr)
        for (int type : hooked_events) XESetWireToEvent(display, type, previous_converter[type]);
    display = nullptr;
    press_count = first_press = 0;
    down.reset();
    held_at_start.reset();
}

Woke sleep_until_input(int timeout_ms) {
    if (display == nullptr) return Woke::unavailable;
    // What SDL asked of the server goes out before the sleep, and events that came in with a
    // reply, already off the socket, are looked at first: the sleep would not see them.
    if (XEventsQueued(display, QueuedAfterFlush) > 0) return Woke::input;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    const int ready = poll(&connection, 1, timeout_ms < 0 ? -1 : timeout_ms);
    if (ready > 0) return Woke::input;
    if (ready == 0) return Woke::timed_out;
    // A signal cut the sleep short: the caller looks again, then sleeps for what is left.
    return errno == EINTR ? Woke::input : Woke::unavailable;
}

KeyKind classify_key_press(const SDL_keysym& key) {
    if (display == nullptr) return KeyKind::unknown;
    Press press{};
    if (!take_press(key, press)) return KeyKind::unknown;
    if (held_at_start[press.keycode & 0xff]) return KeyKind::ignored;
    KeySym sym = NoSymbol;
    unsigned consumed = 0;
    if (!XkbLookupKeySym(display, static_cast<KeyCode>(press.keycode), press.state, &consumed,
                         &sym) ||
        sym == NoSymbol)
        sym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(press.keycode), 0, 0);
    return is_lone_key(sym) ? KeyKind::ignored : KeyKind::answer;
}

namespace {

// Whether `window` is the top-level window `top` or lies inside it (a window manager's frame).
bool lies_in(Window window, Window top) {
    if (top == 0) return false;
    while (window != top) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count)) return false;
        if (children != nullptr) XFree(children);
        if (parent == 0 || parent == root) return false;  // a top-level window, not `top`
        window = parent;
    }
    return true;
}

}  // namespace

PointerPlace pointer_place(int width, int height, int& x, int& y) {
    if (display == nullptr) return PointerPlace::unknown;
    // Asked afresh: SDL may make a new window for a new size.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11) return PointerPlace::unknown;
    const Window window = info.info.x11.window;
    Window root = 0, child = 0, top = 0;
    int root_x = 0, root_y = 0;
    unsigned buttons = 0;
    // False when the pointer is on another screen.
    if (!XQueryPointer(display, window, &root, &child, &root_x, &root_y, &x, &y, &buttons) ||
        x < 0 || y < 0 || x >= width || y >= height)
        return PointerPlace::outside;
    // The top-level window in front at that place, which holds this one unless another covers it.
    int window_x = 0, window_y = 0;
    XQueryPointer(display, root, &root, &top, &root_x, &root_y, &window_x, &window_y, &buttons);
    return lies_in(window, top) ? PointerPlace::inside : PointerPlace::outside;
}

int display_depth() {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return 0;
    const int depth = DefaultDepth(d, DefaultScreen(d));
    XCloseDisplay(d);
    return depth;
}

IconWay window_icon_way() { return IconWay::after; }

bool set_icon(SDL_Surface* icon) {
    const SDL_PixelFormat& format = *icon->format;
    // Read here by its masks rather than pixel by pixel through SDL_GetRGB, which took 2.6 M
    // instructions for the icon's 16384 pixels (3 % of a viewer's run): 8 bits a channel.
    if (display == nullptr || format.BytesPerPixel != 4 || format.Rloss != 0 || format.Gloss != 0 ||
        format.Bloss != 0)
        return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11) return false;
    const Window window = info.info.x11.window;
    // SDL asked for the atom when it started: Xlib answers from its cache.
    const Atom net_wm_icon = XInternAtom(display, "_NET_WM_ICON", False);
    // Width, height, then each pixel as 0xAARRGGBB, each in a long, as Xlib takes 32-bit items;
    // in one request: an append makes the X server copy the whole property anew.
    std::vector<long> items(2 +
                            static_cast<std::size_t>(icon->w) * static_cast<std::size_t>(icon->h));
    items[0] = icon->w;
    items[1] = icon->h;
    long* item = &items[2];
    // In locals: the stores of longs could change the format's Uint8 shifts for all the
    // compiler knows.
    const Uint32 r_mask = format.Rmask, g_mask = format.Gmask, b_mask = format.Bmask;
    const int r_shift = format.Rshift, g_shift = format.Gshift, b_shift = format.Bshift;
    if (SDL_MUSTLOCK(icon)) SDL_LockSurface(icon);
    for (int y = 0; y < icon->h; ++y) {
        const auto* pixels = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(icon->pixels) + y * icon->pitch);
        for (int x = 0; x < icon->w; ++x) {
            const Uint32 p = pixels[x];
            *item++ = static_cast<long>(0xff000000U | ((p & r_mask) >> r_shift) << 16 |
                                        ((p & g_mask) >> g_shift) << 8 | (p & b_mask) >> b_shift);
        }
    }
    if (SDL_MUSTLOCK(icon)) SDL_UnlockSurface(icon);
    XChangeProperty(display, window, net_wm_icon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(items.data()), static_cast<int>(items.size()));
    XFlush(display);
    return true;
}

}  // namespace window_system
