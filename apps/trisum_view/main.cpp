// trisum_view: T(x) + T(y) mod 25 on a lattice of 7 x 7 cells, first turned by 45 degrees with a
// diamond, then, after a key press or quit request, in its plain position with a square.
#include <ctime>

#include "canvas.h"
#include "icon.h"
#include "pattern.h"

int main(int, char**) {
    if (!open_screen("trisum_view", trisum_window_icon)) return 1;
    map_colours();
    make_palette(static_cast<unsigned>(std::time(nullptr)));
    SDL_FillRect(screen, nullptr, white);

    present_picture(paint_picture_1);
    if (flips_pages(screen)) repaint_page(white, paint_picture_1);  // picture 2 goes over it
    wait_key_or_quit();

    present_picture(paint_picture_2);
    wait_key_or_quit();
    close_screen();
    return 0;
}
