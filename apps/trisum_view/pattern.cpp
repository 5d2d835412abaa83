#include "pattern.h"

#include <cstdlib>

#include "canvas.h"

Uint32 white;
Uint32 black;
Uint32 palette[colour_count];

namespace {

// The diamond's vertices and the square's half side: 25 cell widths from the centre.
constexpr int frame_reach = 25 * cell_size;
constexpr int square_half = frame_reach / 2;  // 87: side 175 pixels, corners included

// Residue by subtraction: the values stay below 2100, so a few subtractions are all it takes
// and no division is needed.
int reduce(int n) {
    while (n > colour_count - 1) n -= colour_count;
    return n;
}

}  // namespace

void map_colours() {
    white = SDL_MapRGB(screen->format, 255, 255, 255);
    black = SDL_MapRGB(screen->format, 0, 0, 0);
}

void make_palette(unsigned seed) {
    std::srand(seed);
    for (Uint32& entry : palette) {
        const int blue = std::rand() % 250;
        const int green = std::rand() % 250;
        const int red = std::rand() % 250;
        entry = SDL_MapRGB(screen->format, static_cast<Uint8>(red), static_cast<Uint8>(green),
                           static_cast<Uint8>(blue));
    }
}

void paint_picture_1() {
    for (int x = 0; x < quadrant_columns; ++x) {
        for (int y = 0; y < quadrant_rows; ++y) {
            if ((x + y) % 2 == 0) continue;
            // One of x, y is odd, the other even: x^2 + y^2 leaves 1 mod 4, the division is exact.
            const Uint32 p = palette[reduce((x * x + y * y - 1) / 4)];
            // On the axes (x = 0 or y = 0) two of these are the same cell, painted twice.
            plot_cell(x, y, p);
            plot_cell(-x, y, p);
            plot_cell(x, -y, p);
            plot_cell(-x, -y, p);
        }
    }
    draw_line(centre_x + frame_reach, centre_y, centre_x, centre_y - frame_reach, black);
    draw_line(centre_x - frame_reach, centre_y, centre_x, centre_y - frame_reach, black);
    draw_line(centre_x + frame_reach, centre_y, centre_x, centre_y + frame_reach, black);
    draw_line(centre_x - frame_reach, centre_y, centre_x, centre_y + frame_reach, black);
}

void paint_picture_2() {
    // T(0) ... T(49) as running sums.
    int triangular[quadrant_columns];
    triangular[0] = 0;
    for (int k = 1; k < quadrant_columns; ++k) triangular[k] = triangular[k - 1] + k;

    for (int x = 0; x < quadrant_columns; ++x) {
        for (int y = 0; y < quadrant_rows; ++y) {
            const Uint32 p = palette[reduce(triangular[x] + triangular[y])];
            // T(-n - 1) = T(n): the mirror of column x is column -x - 1, so the four quadrants
            // tile the lattice and no cell is painted twice.
            plot_cell(x, y, p);
            plot_cell(-x - 1, y, p);
            plot_cell(x, -y - 1, p);
            plot_cell(-x - 1, -y - 1, p);
        }
    }
    draw_rect(centre_x - square_half, centre_y - square_half, centre_x + square_half,
              centre_y + square_half, black);
}
