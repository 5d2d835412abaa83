#include "icon.h"

#include "canvas.h"
#include "grid.h"

namespace {

constexpr int window_icon_size = 128;

}  // namespace

SDL_Surface* make_trigrid_icon(int size) {
    // The icon is that of the default modulus, whatever the program shows. It is cut halfway
    // between the grey grid's right edge and the parity grid's left edge.
    const int shown_modulus = residue_modulus;
    residue_modulus = default_modulus;
    const int grids_meet_x = (grey_grid_x + cell_size * residue_modulus + parity_grid_x()) / 2;
    SDL_Surface* icon =
        crop_of_picture(grids_meet_x - size / 2, grey_grid_y, size, paint_final_picture);
    residue_modulus = shown_modulus;
    return icon;
}

SDL_Surface* trigrid_window_icon() {
    return make_trigrid_icon(window_icon_size);
}
