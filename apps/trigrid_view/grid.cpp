#include "grid.h"

#include "canvas.h"

Uint32 grey_palette[residue_modulus];
int grid_origin_x = 0;
int grid_origin_y = 0;

namespace {

// Both addends are below 191, so one subtraction reduces the sum.
int reduce_once(int value) {
    return value > residue_modulus - 1 ? value - residue_modulus : value;
}

Uint32 map_grey(int level) {
    const Uint8 g = static_cast<Uint8>(level);
    return SDL_MapRGB(screen->format, g, g, g);
}

}  // namespace

void build_tri_residue(int tri_residue[residue_modulus]) {
    tri_residue[0] = 0;
    for (int n = 1; n < residue_modulus; ++n) tri_residue[n] = reduce_once(tri_residue[n - 1] + n);
}

void build_grey_ramp() {
    // Multiplying first keeps the fraction: 3 * 255 / 190 = 4, where 3 / 190 * 255 = 0.
    for (int i = 0; i < residue_modulus; ++i)
        grey_palette[i] = map_grey(i * 255 / (residue_modulus - 1));
}

void use_black_and_white() {
    grey_palette[0] = map_grey(0);
    grey_palette[1] = map_grey(255);
}

void paint_grey_grid(const int tri_residue[residue_modulus]) {
    grid_origin_x = grey_grid_x;
    grid_origin_y = grey_grid_y;
    for (int i = 0; i < grid_cells; ++i)
        for (int j = 0; j < grid_cells; ++j)
            plot_grid_cell(i, j, grey_palette[reduce_once(tri_residue[j] + tri_residue[i])]);
}

void paint_parity_grid(const int tri_residue[residue_modulus]) {
    grid_origin_x = parity_grid_x;
    grid_origin_y = parity_grid_y;
    // The parity of the residue, not of T(i) + T(j): taking away the odd 191 flips it.
    for (int i = 0; i < grid_cells; ++i)
        for (int j = 0; j < grid_cells; ++j)
            plot_grid_cell(i, j, grey_palette[reduce_once(tri_residue[j] + tri_residue[i]) % 2]);
}
