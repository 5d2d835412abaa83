// trisum_view: T(x) + T(y) mod 25 on a lattice of 7 x 7 cells, first turned by 45 degrees with a
// diamond, then, after a key press or quit request, in its plain position with a square.
#include <ctime>

#include "canvas.h"
#include "pattern.h"

namespace {

// With a real page flip the buffer drawn after the first SDL_Flip is the other page, which never
// got the white background; give it one so picture 2's margins are white too. Picture 2 covers
// every pixel picture 1 painted, so elsewhere the result is the same as painting over picture 1.
void whiten_back_buffer_if_page_flipped() {
    if (flips_pages(screen)) SDL_FillRect(screen, nullptr, white);
}

}  // namespace

int main(int, char**) {
    if (!open_screen("trisum_view")) return 1;
    map_colours();
    make_palette(static_cast<unsigned>(std::time(nullptr)));
    SDL_FillRect(screen, nullptr, white);

    lock_screen();
    paint_picture_1();
    unlock_screen();
    SDL_Flip(screen);
    wait_key_or_quit();

    whiten_back_buffer_if_page_flipped();
    lock_screen();
    paint_picture_2();
    unlock_screen();
    SDL_Flip(screen);
    wait_key_or_quit();
    return 0;
}
