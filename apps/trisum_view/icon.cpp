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
    SDL_Surface* picture = make_offscreen_surface(800, 600);
    SDL_Surface* icon = make_offscreen_surface(size, size);
    if (picture == nullptr || icon == nullptr) {
        SDL_FreeSurface(picture);
        SDL_FreeSurface(icon);
        return nullptr;
    }
    // The icon is that of the default modulus, whatever the program shows.
    SDL_Surface* const shown = screen;
    const int shown_colour_count = colour_count;
    screen = picture;
    colour_count = default_colour_count;
    map_colours();
    make_palette(trisum_icon_seed);
    SDL_FillRect(picture, nullptr, white);
    paint_picture_2();
    screen = shown;
    colour_count = shown_colour_count;

    SDL_Rect crop{static_cast<Sint16>(square_corner_x - size / 4),
                  static_cast<Sint16>(square_corner_y - size / 4), static_cast<Uint16>(size),
                  static_cast<Uint16>(size)};
    SDL_BlitSurface(picture, &crop, icon, nullptr);
    SDL_FreeSurface(picture);
    return icon;
}

SDL_Surface* trisum_window_icon() {
    return make_trisum_icon(window_icon_size);
}
