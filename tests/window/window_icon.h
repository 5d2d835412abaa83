// The icon a window carries for taskbars and window switchers (_NET_WM_ICON).
#pragma once

#include "xsession.h"

#include <cstdint>
#include <vector>

namespace window {

/// One image of _NET_WM_ICON: its size and its pixels row by row, each 0xAARRGGBB.
struct Icon {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

/// The first image of `w`'s _NET_WM_ICON; an empty icon if the window has none.
Icon window_icon(_XDisplay* display, WindowId w);

}  // namespace window
