#include "grid.h"

#include "canvas.h"

Uint32 grey_palette[max_modulus];
int residue_modulus = default_modulus;
int grid_origin_x = 0;
int grid_origin_y = 0;

namespace {

// Both addends are below the modulus, so one subtraction reduces the sum.
int reduce_once(int value, int modulus) {
    return value > modulus - 1 ? value - modulus : value;
}

Uint32 map_grey(int level) {
    const Uint8 g = static_cast<Uint8>(level);
    return SDL_MapRGB(screen->format, g, g, g);
}

// Both grids' loops, column by column: cell (i, j) in colour(k), k its residue, written by
// cell(x0, y0, value) at its top-left pixel. Out of line, so that the loops of each writer (see
// paint_grid) get all the registers to themselves.
template <class Colour, class Cell>
[[gnu::noinline]] void each_grid_cell(const int tri_residue[max_modulus], int origin_x,
                                    int origin_y, Colour colour, Cell cell) {
    // In a local: a pixel store might change the global for all the compiler knows.
    const int cells = residue_modulus;
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j)
            cell(origin_x + cell_size * i, origin_y + cell_size * j,
                 colour(reduce_once(tri_residue[j] + tri_residue[i], cells)));
}

// One grid at the grid origin, with `screen`'s layout and the origin read once. Where the
// surface holds the whole grid its bounds are checked here, once, and every cell is plain
// stores; otherwise each cell is checked as plot_grid_cell checks it.
template <class Colour>
void paint_grid(const int tri_residue[max_modulus], Colour colour) {
    const PixelRows rows = screen_rows();
    const int x = grid_origin_x, y = grid_origin_y;
    const int side = cell_size * residue_modulus;
    if (holds_block(rows, x, y, side, side))
        each_grid_cell(tri_residue, x, y, colour, [rows](int x0, int y0, Uint32 value) {
            store_grid_cell(rows, x0, y0, value);
        });
    else
        each_grid_cell(tri_residue, x, y, colour, [rows](int x0, int y0, Uint32 value) {
            plot_grid_cell_at(rows, x0, y0, value);
        });
}

}  // namespace

void build_tri_residue(int tri_residue[max_modulus]) {
    tri_residue[0] = 0;
    for (int n = 1; n < residue_modulus; ++n)
        tri_residue[n] = reduce_once(tri_residue[n - 1] + n, residue_modulus);
}

void build_grey_ramp() {
    // Multiplying first keeps the fraction: 3 * 255 / 190 = 4, where 3 / 190 * 255 = 0.
    const int top = residue_modulus - 1;
    for (int i = 0; i < residue_modulus; ++i)
        grey_palette[i] = map_grey(i * 255 / top);
}

void use_black_and_white() {
    grey_palette[0] = map_grey(0);
    grey_palette[1] = map_grey(255);
}

void paint_grey_grid(const int tri_residue[max_modulus]) {
    grid_origin_x = grey_grid_x;
    grid_origin_y = grey_grid_y;
    paint_grid(tri_residue, [](int k) { return grey_palette[k]; });
}

void paint_parity_grid(const int tri_residue[max_modulus]) {
    grid_origin_x = parity_grid_x();
    grid_origin_y = parity_grid_y;
    // The parity of the residue, not of T(i) + T(j): taking away an odd modulus flips it.
    paint_grid(tri_residue, [](int k) { return grey_palette[k % 2]; });
}

void paint_final_picture() {
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 255, 255));
    int tri_residue[max_modulus];
    build_tri_residue(tri_residue);
    build_grey_ramp();
    paint_grey_grid(tri_residue);
    use_black_and_white();
    paint_parity_grid(tri_residue);
}
