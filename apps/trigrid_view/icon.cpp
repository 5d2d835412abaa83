#include "icon.h"

#include "canvas.h"
#include "grid.h"

namespace {

constexpr int window_icon_size = 128;

}  // namespace

SDL_Surface* make_trigrid_icon(int size) {
    SDL_Surface* picture = make_offscreen_surface(800, 600);
    SDL_Surface* icon = make_offscreen_surface(size, size);
    if (picture == nullptr || icon == nullptr) {
        SDL_FreeSurface(picture);
        SDL_FreeSurface(icon);
        return nullptr;
    }
    // The icon is that of the default modulus, whatever the program shows.
    SDL_Surface* const shown = screen;
    const int shown_modulus = residue_modulus;
    screen = picture;
    residue_modulus = default_modulus;
    paint_final_picture();
    // Halfway between the grey grid's right edge and the parity grid's left edge.
    const int grids_meet_x = (grey_grid_x + cell_size * residue_modulus + parity_grid_x()) / 2;
    screen = shown;
    residue_modulus = shown_modulus;

    SDL_Rect crop{static_cast<Sint16>(grids_meet_x - size / 2), static_cast<Sint16>(grey_grid_y),
                  static_cast<Uint16>(size), static_cast<Uint16>(size)};
    SDL_BlitSurface(picture, &crop, icon, nullptr);
    SDL_FreeSurface(picture);
    return icon;
}

SDL_Surface* trigrid_window_icon() {
    return make_trigrid_icon(window_icon_size);
}
