// Painting of the residue grid viewer: two grids of M x M cells of 2 x 2 pixels coloured by
// (T(i) + T(j)) mod M (M = 191 unless the program chooses another), in grey levels on the left
// and black and white by parity on the right, drawn into the canvas's `screen`.
#pragma once

#include "canvas.h"

constexpr int default_modulus = 191;
constexpr int max_modulus = 191;  // the largest M whose two grids fit the 800-pixel width
constexpr int cell_size = 2;      // pixels along each side of a cell
constexpr int grey_grid_x = 10;
constexpr int grey_grid_y = 10;
constexpr int parity_grid_y = 10;

/// The modulus M, 2 ... max_modulus, also the cells along each side of a grid; the program sets
/// it, if at all, before building the tables.
extern int residue_modulus;

/// The parity grid stands 20 pixels right of the grey grid's last column: at 402 for M = 191.
inline int parity_grid_x() { return grey_grid_x + cell_size * residue_modulus + 10; }

/// Pixel values indexed by a residue: the grey ramp, and after `use_black_and_white` black in
/// entry 0 and white in entry 1.
extern Uint32 grey_palette[max_modulus];

/// Screen pixel of the top-left pixel of cell (0, 0) of the grid being drawn.
extern int grid_origin_x;
extern int grid_origin_y;

/// Entry n = T(n) mod M for n = 0 ... M - 1, built as running sums.
void build_tri_residue(int tri_residue[max_modulus]);

/// Fills `grey_palette` with M greys, level i = (i * 255) / (M - 1) truncated.
void build_grey_ramp();

/// Replaces palette entries 0 and 1 by black and white.
void use_black_and_white();

/// Calls write(x, y) for the four pixels of the cell whose top-left pixel is (x0, y0), column by
/// column: (x0, y0), (x0, y0 + 1), (x0 + 1, y0), (x0 + 1, y0 + 1).
template <class Write>
inline void each_grid_cell_pixel(int x0, int y0, Write&& write) {
    // Written out rather than looped: the counters of two loops cost as much as the stores.
    static_assert(cell_size == 2, "the four writes below cover a 2 x 2 cell");
    write(x0, y0);
    write(x0, y0 + 1);
    write(x0 + 1, y0);
    write(x0 + 1, y0 + 1);
}

/// Writes the cell with its top-left pixel at (x0, y0) into `rows` with plain stores; the
/// surface must hold the whole cell.
inline void store_grid_cell(const PixelRows& rows, int x0, int y0, Uint32 value) {
    each_grid_cell_pixel(x0, y0, [&](int x, int y) { store_pixel(rows, x, y, value); });
}

/// Writes the cell with its top-left pixel at (x0, y0) into `rows`: plain stores where the
/// surface holds the whole cell, else pixel by pixel, writing nothing off the surface.
inline void plot_grid_cell_at(const PixelRows& rows, int x0, int y0, Uint32 value) {
    if (holds_block(rows, x0, y0, cell_size, cell_size))
        store_grid_cell(rows, x0, y0, value);
    else
        each_grid_cell_pixel(x0, y0, [&](int x, int y) { put_pixel(rows, x, y, value); });
}

/// Writes the four pixels of cell (i, j) at the grid origin into `screen`, column by column;
/// pixels off the surface are left out. Inline, as it runs for each of the 36,481 cells of a
/// grid of 191.
inline void plot_grid_cell(int i, int j, Uint32 value) {
    plot_grid_cell_at(screen_rows(), grid_origin_x + cell_size * i, grid_origin_y + cell_size * j,
                      value);
}

/// Grid 1 at (10, 10): cell (i, j) in grey_palette[k], k = (T(i) + T(j)) mod M.
void paint_grey_grid(const int tri_residue[max_modulus]);

/// Grid 2 at (parity_grid_x(), 10): cell (i, j) in grey_palette[k mod 2].
void paint_parity_grid(const int tri_residue[max_modulus]);

/// The window's final picture in one go, for a surface no one watches: white, grid 1, the
/// palette made black and white, grid 2.
void paint_final_picture();
