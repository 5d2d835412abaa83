// The two lattice pictures of trisum_view, painted into the canvas `screen`.
#pragma once

#include <SDL.h>

#include "canvas.h"

// Cell (cx, cy) is the cell_size x cell_size block whose bottom-left pixel is
// (centre_x + cell_size * cx, centre_y - cell_size * cy): cx grows to the right, cy upwards.
constexpr int cell_size = 7;
constexpr int centre_x = 400;
constexpr int centre_y = 300;

// Each picture mirrors the quadrant 0 <= x < quadrant_columns, 0 <= y < quadrant_rows.
constexpr int quadrant_columns = 50;
constexpr int quadrant_rows = 40;

constexpr int default_colour_count = 25;
constexpr int max_colour_count = 250;

/// The modulus of the cells' residues, and so the number of palette entries in use:
/// 2 ... max_colour_count, default_colour_count unless the program sets it before make_palette.
extern int colour_count;

/// The background and the frame lines, mapped to `screen`'s format by map_colours().
extern Uint32 white;
extern Uint32 black;

/// The random colours of the cells, indexed by a residue mod colour_count; entries from
/// colour_count on are unused.
extern Uint32 palette[max_colour_count];

/// Maps white and black with `screen`'s pixel format.
void map_colours();

/// Seeds rand() with `seed`, then makes each of the colour_count palette entries from three
/// rand() draws (blue, green, red, each reduced to 0 ... 249, so no entry can be the white
/// background).
void make_palette(unsigned seed);

/// Screen x of the left column and y of the top row of cell (cx, cy).
constexpr int cell_left(int cx) { return centre_x + cell_size * cx; }
constexpr int cell_top(int cy) { return centre_y - cell_size * cy - (cell_size - 1); }

/// Calls write(x, y) for the 7 x 7 pixels of cell (cx, cy) column by column, from the left,
/// each column from the bottom up.
template <class Write>
inline void each_cell_pixel(int cx, int cy, Write&& write) {
    const int left = cell_left(cx);
    const int bottom = centre_y - cell_size * cy;
    for (int i = 0; i < cell_size; ++i)
        for (int j = 0; j < cell_size; ++j) write(left + i, bottom - j);
}

/// Writes cell (cx, cy) into `rows` with plain stores; the surface must hold the whole cell.
inline void store_cell(const PixelRows& rows, int cx, int cy, Uint32 value) {
    each_cell_pixel(cx, cy, [&](int x, int y) { store_pixel(rows, x, y, value); });
}

/// Writes cell (cx, cy) into `rows`: with plain stores where the surface holds the whole cell,
/// else pixel by pixel, writing nothing off the surface.
inline void plot_cell(const PixelRows& rows, int cx, int cy, Uint32 value) {
    if (holds_block(rows, cell_left(cx), cell_top(cy), cell_size, cell_size))
        store_cell(rows, cx, cy, value);
    else
        each_cell_pixel(cx, cy, [&](int x, int y) { put_pixel(rows, x, y, value); });
}

/// Writes the 7 x 7 pixels of cell (cx, cy) of `screen` column by column, each column from the
/// bottom up; pixels off the surface are left out.
inline void plot_cell(int cx, int cy, Uint32 value) {
    plot_cell(screen_rows(), cx, cy, value);
}

/// Picture 1: the cells with odd cx + cy, |cx| <= 49, |cy| <= 39, coloured by
/// (cx^2 + cy^2 - 1) / 4 mod colour_count, then a black diamond with vertices 175 pixels from
/// the centre. Touches only x 57 ... 749, y 21 ... 573.
void paint_picture_1();

/// Picture 2: every cell with -50 <= cx <= 49, -40 <= cy <= 39, coloured by T(cx) + T(cy) mod
/// colour_count, then a black square of side 175 about the centre. Covers x 50 ... 749,
/// y 21 ... 580 completely.
void paint_picture_2();
