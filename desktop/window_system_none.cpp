// Systems without X11 (Windows, and builds without Xlib): SDL's own waiting and key names.
#include "window_system.h"

namespace window_system {

void attach(const char*) {}
void detach() {}
Woke sleep_until_input(int) { return Woke::unavailable; }
KeyKind classify_key_press(const SDL_keysym&) { return KeyKind::unknown; }
// SDL 1.2 itself places each pointer event against the window as it is when the event comes,
// and there is no window system here to ask beyond SDL.
PointerPlace pointer_place(int, int, int&, int&) { return PointerPlace::unknown; }
int display_depth() { return 0; }
IconWay window_icon_way() { return IconWay::sdl; }
bool set_icon(SDL_Surface*) { return false; }

}  // namespace window_system
