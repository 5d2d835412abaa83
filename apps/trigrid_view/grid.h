// The residue grid viewer's pictures: grids of M x M square cells coloured by
// (T(i) + T(j)) mod M, one in grey levels and one in black and white by parity, each painted
// from a description of what it shows into any target: the window, a saved picture, an icon.
#pragma once

#include <string>

#include "canvas.h"

namespace trigrid {

constexpr int default_modulus = 191;
constexpr int min_modulus = 2;
constexpr int max_modulus = 1000;  // beyond the window's 800 pixels: what does not fit is clipped
constexpr int default_cell_size = 2;
constexpr int min_cell_size = 1;
constexpr int max_cell_size = 100;
constexpr int grey_grid_x = 10;
constexpr int grid_y = 10;

/// The colours of the grids, mapped to one pixel format.
struct GridColours {
    Uint32 white, black;
    Uint32 grey[max_modulus];  // the ramp by residue, level i * 255 / (M - 1); from M on unused
    int picked = -1;           // the residue picked out (see pick_out), -1 for none
    Uint32 faded_white = 0, faded_black = 0;  // the parity grid's other residues then
};

/// The grey ramp of `modulus` levels (one black level for M = 1), white and black, mapped with
/// `format`.
GridColours make_grid_colours(const SDL_PixelFormat* format, int modulus);

/// Fades every residue's colour but `picked`'s to a quarter of its strength over white, in both
/// grids: the grey ramp's entries and, in the parity grid, black and white for the cells of the
/// other residues. The background and the picked residue's cells stay.
void pick_out(GridColours& colours, const SDL_PixelFormat* format, int modulus, int picked);

/// Level k of the grey ramp of `modulus` levels: k * 255 / (M - 1), rounded down.
inline Uint8 grey_level(int k, int modulus) {
    return static_cast<Uint8>(k * 255 / (modulus > 1 ? modulus - 1 : 1));
}

enum class GridKind { grey, parity };

/// One grid: cell (i, j), 0 <= i, j < modulus, is the cell_size x cell_size block with its
/// top-left pixel at (origin_x + cell_size * i, origin_y + cell_size * j), i counting columns.
struct Grid {
    GridKind kind;
    int modulus;
    int cell_size;
    int origin_x, origin_y;
    const GridColours* colours;
};

/// The grey grid at (left, top), (10, 10) unless moved, and the parity grid 10 pixels right of
/// the grey grid's last column, at (left + M * C + 10, top): (402, 10) for the defaults.
Grid grey_grid(int modulus, int cell_size, const GridColours* colours, int left = grey_grid_x,
               int top = grid_y);
Grid parity_grid(int modulus, int cell_size, const GridColours* colours, int left = grey_grid_x,
                 int top = grid_y);

/// Entry n = T(n) mod M for n = 0 ... M - 1, built as running sums.
void build_tri_residue(int modulus, int tri_residue[max_modulus]);

/// Writes the pixels of cell (i, j) of `grid` column by column, each column top down; pixels off
/// the surface are left out.
inline void plot_grid_cell(const PixelRows& rows, const Grid& grid, int i, int j, Uint32 value) {
    plot_cell_at(rows, grid.origin_x + grid.cell_size * i, grid.origin_y + grid.cell_size * j,
                 grid.cell_size, value);
}

/// Every cell of `grid` on the surface: in the grey grid in grey[k], in the parity grid white
/// for odd k and black for even k (faded but for the picked residue), k = (T(i) + T(j)) mod M.
/// Nothing off the surface is touched.
void paint_grid(const PixelRows& rows, const Grid& grid);

/// The window's final picture in one go: white, the grey grid, the parity grid, all moved by
/// (dx, dy) (for a block of it cut out as an icon).
void paint_grids(const PixelRows& rows, int modulus, int cell_size, const GridColours& colours,
                 int dx = 0, int dy = 0);

/// What the cell under pixel (x, y) of the final picture, the grey grid's corner at
/// (left, top), shows: in which grid it lies (none: the reading is empty), its indices,
/// T(i) + T(j) and its residue.
struct GridReading {
    bool in_grid;
    GridKind kind;
    int i, j;
    long long value;
    int residue;
};
GridReading grid_cell_under(int modulus, int cell_size, int x, int y, int left = grey_grid_x,
                            int top = grid_y);

/// The numbers behind a width x height picture of the grids, the grey grid's corner at
/// (left, top), as CSV: "i,j,value,residue", then one line for each (i, j) whose cell is at
/// least partly in the picture in either grid, top row first, left to right (ascending j,
/// then i): T(i) + T(j) and its residue. Every line ends in a newline.
std::string grid_numbers(int modulus, int cell_size, int left, int top, int width, int height);

/// The largest cell size (at least 1) at which both grids fit a width x height window with
/// margins of 10 pixels all round.
int fitting_cell_size(int width, int height, int modulus);

}  // namespace trigrid
