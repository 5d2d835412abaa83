#include "pattern.h"

#include <cstdlib>
#include <type_traits>

#include "canvas.h"

Uint32 white;
Uint32 black;
Uint32 palette[max_colour_count];
int colour_count = default_colour_count;

namespace {

// The diamond's vertices and the square's half side: 25 cell widths from the centre.
constexpr int frame_reach = 25 * cell_size;
constexpr int square_half = frame_reach / 2;  // 87: side 175 pixels, corners included

// Residue by subtraction: the values stay below 2100, so for the default 25 a few
// subtractions are all it takes and no division is needed. `modulus` is an int, or the default
// as a constant, with which the compiler folds the loop into a few instructions.
template <class Modulus>
int reduce(int n, Modulus modulus) {
    while (n > modulus - 1) n -= modulus;
    return n;
}

using DefaultModulus = std::integral_constant<int, default_colour_count>;

// Calls cells(modulus) with colour_count, as a constant where it is the default.
template <class Cells>
void with_modulus(Cells cells) {
    if (colour_count == default_colour_count)
        cells(DefaultModulus{});
    else
        cells(colour_count);
}

// The cells of each picture, each written by `cell`(cx, cy, value), coloured mod `modulus`.
// Out of line, so that the loops of each writer (see paint_cells) get all the registers to
// themselves.
template <class Cell, class Modulus>
[[gnu::noinline]] void picture_1_cells(Cell cell, Modulus modulus) {
    for (int x = 0; x < quadrant_columns; ++x) {
        for (int y = 0; y < quadrant_rows; ++y) {
            if ((x + y) % 2 == 0) continue;
            // One of x, y is odd, the other even: x^2 + y^2 leaves 1 mod 4, the division is exact.
            const Uint32 p = palette[reduce((x * x + y * y - 1) / 4, modulus)];
            // On the axes (x = 0 or y = 0) two of these are the same cell, painted twice.
            cell(x, y, p);
            cell(-x, y, p);
            cell(x, -y, p);
            cell(-x, -y, p);
        }
    }
}

template <class Cell, class Modulus>
[[gnu::noinline]] void picture_2_cells(Cell cell, Modulus modulus) {
    // T(0) ... T(49) as running sums.
    int triangular[quadrant_columns];
    triangular[0] = 0;
    for (int k = 1; k < quadrant_columns; ++k) triangular[k] = triangular[k - 1] + k;

    for (int x = 0; x < quadrant_columns; ++x) {
        for (int y = 0; y < quadrant_rows; ++y) {
            const Uint32 p = palette[reduce(triangular[x] + triangular[y], modulus)];
            // T(-n - 1) = T(n): the mirror of column x is column -x - 1, so the four quadrants
            // tile the lattice and no cell is painted twice.
            cell(x, y, p);
            cell(-x - 1, y, p);
            cell(x, -y - 1, p);
            cell(-x - 1, -y - 1, p);
        }
    }
}

// Calls cells(writer) for a picture whose cells all lie in cx_min ... cx_max, cy_min ... cy_max,
// with `screen`'s layout read once. Where the surface holds the whole picture its bounds are
// checked here, once, and every cell is plain stores; otherwise plot_cell checks each cell.
template <class Cells>
void paint_cells(int cx_min, int cx_max, int cy_min, int cy_max, Cells cells) {
    const PixelRows rows = screen_rows();
    if (holds_block(rows, cell_left(cx_min), cell_top(cy_max), cell_size * (cx_max - cx_min + 1),
                    cell_size * (cy_max - cy_min + 1)))
        cells([rows](int cx, int cy, Uint32 value) { store_cell(rows, cx, cy, value); });
    else
        cells([rows](int cx, int cy, Uint32 value) { plot_cell(rows, cx, cy, value); });
}

}  // namespace

void map_colours() {
    white = SDL_MapRGB(screen->format, 255, 255, 255);
    black = SDL_MapRGB(screen->format, 0, 0, 0);
}

void make_palette(unsigned seed) {
    std::srand(seed);
    for (int k = 0; k < colour_count; ++k) {
        const int blue = std::rand() % 250;
        const int green = std::rand() % 250;
        const int red = std::rand() % 250;
        palette[k] = SDL_MapRGB(screen->format, static_cast<Uint8>(red), static_cast<Uint8>(green),
                           static_cast<Uint8>(blue));
    }
}

void paint_picture_1() {
    constexpr int reach_x = quadrant_columns - 1, reach_y = quadrant_rows - 1;
    paint_cells(-reach_x, reach_x, -reach_y, reach_y, [](auto cell) {
        with_modulus([&](auto modulus) { picture_1_cells(cell, modulus); });
    });
    draw_line(centre_x + frame_reach, centre_y, centre_x, centre_y - frame_reach, black);
    draw_line(centre_x - frame_reach, centre_y, centre_x, centre_y - frame_reach, black);
    draw_line(centre_x + frame_reach, centre_y, centre_x, centre_y + frame_reach, black);
    draw_line(centre_x - frame_reach, centre_y, centre_x, centre_y + frame_reach, black);
}

void paint_picture_2() {
    paint_cells(-quadrant_columns, quadrant_columns - 1, -quadrant_rows, quadrant_rows - 1,
                [](auto cell) {
                    with_modulus([&](auto modulus) { picture_2_cells(cell, modulus); });
                });
    draw_rect(centre_x - square_half, centre_y - square_half, centre_x + square_half,
              centre_y + square_half, black);
}
