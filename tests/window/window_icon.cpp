#include "window_icon.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace window {

Icon window_icon(_XDisplay* display, WindowId w) {
    Icon icon;
    const Atom net_wm_icon = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Xlib hands 32-bit items back as longs, whatever the size of a long.
    if (XGetWindowProperty(display, w, net_wm_icon, 0, 1 << 22, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) != Success)
        return icon;
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    if (data != nullptr && format == 32 && count >= 2) {
        const unsigned long width = items[0], height = items[1];
        if (width > 0 && height > 0 && count - 2 >= width * height) {
            icon.width = static_cast<int>(width);
            icon.height = static_cast<int>(height);
            for (unsigned long i = 0; i < width * height; ++i)
                icon.argb.push_back(static_cast<std::uint32_t>(items[2 + i]));
        }
    }
    if (data != nullptr) XFree(data);
    return icon;
}

}  // namespace window
