#include "icon.h"

#include "canvas.h"
#include "pattern.h"

namespace {

constexpr int window_icon_size = 128;

// Picture 2's square has its top-left corner here; the icon shows it a quarter of the way in.
constexpr int square_corner_x = centre_x - 87;
constexpr int square_corner_y = centre_y - 87;

}  // namespace

SDL_Surface* make_trisum_icon(int size) {
    // The icon is that of the default modulus, whatever the program shows.
    const int shown_colour_count = colour_count;
    colour_count = default_colour_count;
    const auto picture_2 = [] {
        map_colours();
        make_palette(trisum_icon_seed);
        SDL_FillRect(screen, nullptr, white);
        paint_picture_2();
    };
    SDL_Surface* icon =
        crop_of_picture(square_corner_x - size / 4, square_corner_y - size / 4, size, picture_2);
    colour_count = shown_colour_count;
    return icon;
}

SDL_Surface* trisum_window_icon() {
    return make_trisum_icon(window_icon_size);
}
