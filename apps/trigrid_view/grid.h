// Painting of the residue grid viewer: two grids of 191 x 191 cells of 2 x 2 pixels coloured
// by (T(i) + T(j)) mod 191, in grey levels on the left and black and white by parity on the
// right, drawn into the canvas's `screen`.
#pragma once

#include "canvas.h"

constexpr int residue_modulus = 191;
constexpr int grid_cells = residue_modulus;  // cells along each side of a grid
constexpr int cell_size = 2;                 // pixels along each side of a cell
constexpr int grey_grid_x = 10;
constexpr int grey_grid_y = 10;
constexpr int parity_grid_x = 402;
constexpr int parity_grid_y = 10;

/// Pixel values indexed by a residue: the grey ramp, and after `use_black_and_white` black in
/// entry 0 and white in entry 1.
extern Uint32 grey_palette[residue_modulus];

/// Screen pixel of the top-left pixel of cell (0, 0) of the grid being drawn.
extern int grid_origin_x;
extern int grid_origin_y;

/// Entry n = T(n) mod 191 for n = 0 ... 190, built as running sums.
void build_tri_residue(int tri_residue[residue_modulus]);

/// Fills `grey_palette` with 191 greys, level i = (i * 255) / 190 truncated.
void build_grey_ramp();

/// Replaces palette entries 0 and 1 by black and white.
void use_black_and_white();

/// Writes the four pixels of cell (i, j) at the grid origin, column by column. No clipping.
/// Inline, as it runs for each of the 36,481 cells of a grid.
inline void plot_grid_cell(int i, int j, Uint32 value) {
    // Written out rather than looped: the counters of two loops cost as much as the stores.
    static_assert(cell_size == 2, "the four writes below cover a 2 x 2 cell");
    const int x0 = grid_origin_x + cell_size * i;
    const int y0 = grid_origin_y + cell_size * j;
    put_pixel(x0, y0, value);
    put_pixel(x0, y0 + 1, value);
    put_pixel(x0 + 1, y0, value);
    put_pixel(x0 + 1, y0 + 1, value);
}

/// Grid 1 at (10, 10): cell (i, j) in grey_palette[k], k = (T(i) + T(j)) mod 191.
void paint_grey_grid(const int tri_residue[residue_modulus]);

/// Grid 2 at (402, 10): cell (i, j) in grey_palette[k mod 2].
void paint_parity_grid(const int tri_residue[residue_modulus]);
