// trisum_view's two pictures painted through the canvas, beside the same pixel writes done with
// plain stores into the surface's memory: the difference is the cost of the canvas.
#include <benchmark/benchmark.h>

#include "canvas.h"
#include "pattern.h"
#include "explore_steps.h"
#include "shown.h"

using namespace trisum;  // the viewer measured

namespace {

constexpr int cell_size = default_cell_size;
constexpr int centre_x = 400, centre_y = 300;
constexpr int quadrant_columns = 50, quadrant_rows = 40;

// The surface, white and black and a fixed palette, as trisum_view sets them up.
// Made once for all the benchmarks, which take no context.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
LatticeColours colours;

SDL_Surface* set_up() {
    SDL_Surface* s = make_offscreen_surface(800, 600);
    colours = make_colours(s->format, PaletteKind::random, 1, default_modulus);
    SDL_FillRect(s, nullptr, colours.white);
    return s;
}

void tear_down(SDL_Surface* s) { SDL_FreeSurface(s); }

Lattice lattice(Picture picture) {
    return lattice_for(800, 600, picture, default_modulus, default_cell_size, &colours);
}

// Plain stores: the same cells, values and order as plot_cell, rows by pitch.
inline void store_cell(Uint32* pixels, int stride, int cx, int cy, Uint32 value) {
    for (int i = 0; i < cell_size; ++i)
        for (int j = 0; j < cell_size; ++j)
            pixels[(centre_y - cell_size * cy - j) * stride + centre_x + cell_size * cx + i] =
                value;
}

inline int reduce(int n) {
    while (n > default_modulus - 1) n -= default_modulus;
    return n;
}

// Out of line, as paint_picture_1 is: its loops do not share registers with the benchmark's.
[[gnu::noinline]] void plain_picture_1(Uint32* pixels, int stride) {
    for (int x = 0; x < quadrant_columns; ++x) {
        for (int y = 0; y < quadrant_rows; ++y) {
            if ((x + y) % 2 == 0) continue;
            const Uint32 p = colours.cells[reduce((x * x + y * y - 1) / 4)];
            store_cell(pixels, stride, x, y, p);
            store_cell(pixels, stride, -x, y, p);
            store_cell(pixels, stride, x, -y, p);
            store_cell(pixels, stride, -x, -y, p);
        }
    }
    // The diamond's four diagonals from their start points, 176 pixels each.
    for (int k = 0; k <= 175; ++k) pixels[(300 - k) * stride + 575 - k] = colours.black;
    for (int k = 0; k <= 175; ++k) pixels[(300 - k) * stride + 225 + k] = colours.black;
    for (int k = 0; k <= 175; ++k) pixels[(300 + k) * stride + 575 - k] = colours.black;
    for (int k = 0; k <= 175; ++k) pixels[(300 + k) * stride + 225 + k] = colours.black;
}

[[gnu::noinline]] void plain_picture_2(Uint32* pixels, int stride) {
    int triangular[quadrant_columns];
    triangular[0] = 0;
    for (int k = 1; k < quadrant_columns; ++k) triangular[k] = triangular[k - 1] + k;
    for (int x = 0; x < quadrant_columns; ++x) {
        for (int y = 0; y < quadrant_rows; ++y) {
            const Uint32 p = colours.cells[reduce(triangular[x] + triangular[y])];
            store_cell(pixels, stride, x, y, p);
            store_cell(pixels, stride, -x - 1, y, p);
            store_cell(pixels, stride, x, -y - 1, p);
            store_cell(pixels, stride, -x - 1, -y - 1, p);
        }
    }
    // The square's sides in draw_rect's order.
    for (int x = 313; x <= 487; ++x) pixels[213 * stride + x] = colours.black;
    for (int x = 313; x <= 487; ++x) pixels[387 * stride + x] = colours.black;
    for (int y = 213; y <= 387; ++y) pixels[y * stride + 313] = colours.black;
    for (int y = 387; y >= 213; --y) pixels[y * stride + 487] = colours.black;
}

void BM_picture_1_canvas(benchmark::State& state) {
    SDL_Surface* s = set_up();
    const Lattice l = lattice(Picture::turned);
    for (auto _ : state) {
        paint_lattice(rows_of(s), l);
        benchmark::ClobberMemory();
    }
    tear_down(s);
}
BENCHMARK(BM_picture_1_canvas);

void BM_picture_1_plain_stores(benchmark::State& state) {
    SDL_Surface* s = set_up();
    for (auto _ : state) {
        plain_picture_1(static_cast<Uint32*>(s->pixels), s->pitch / 4);
        benchmark::ClobberMemory();
    }
    tear_down(s);
}
BENCHMARK(BM_picture_1_plain_stores);

void BM_picture_2_canvas(benchmark::State& state) {
    SDL_Surface* s = set_up();
    const Lattice l = lattice(Picture::upright);
    for (auto _ : state) {
        paint_lattice(rows_of(s), l);
        benchmark::ClobberMemory();
    }
    tear_down(s);
}
BENCHMARK(BM_picture_2_canvas);

void BM_picture_2_plain_stores(benchmark::State& state) {
    SDL_Surface* s = set_up();
    for (auto _ : state) {
        plain_picture_2(static_cast<Uint32*>(s->pixels), s->pitch / 4);
        benchmark::ClobberMemory();
    }
    tear_down(s);
}
BENCHMARK(BM_picture_2_plain_stores);

}  // namespace

// The modulus changing (Up, Down) and the cell size (+, -).
BENCHMARK_CAPTURE(explore_steps, trisum_modulus,
                  Shown{Picture::turned, 25, 1, PaletteKind::random, 7},
                  [](Shown& s) { s.modulus = s.modulus == 25 ? 26 : 25; });
BENCHMARK_CAPTURE(explore_steps, trisum_zoom, Shown{Picture::turned, 25, 1, PaletteKind::random, 7},
                  [](Shown& s) { s.cell_size = s.cell_size == 7 ? 8 : 7; });
// A sweep's step (the modulus + 1, back to 2 after 250) in a 1270 x 760 picture area with cells
// of one pixel: 1170 x 720 cells.
BENCHMARK_CAPTURE(
    explore_steps, trisum_sweep_1270x760, Shown{Picture::turned, 25, 1, PaletteKind::random, 1},
    [](Shown& s) { s.modulus = s.modulus == 250 ? 2 : s.modulus + 1; }, 1270, 760);
// A drag by a cell (the moved lattice paints every place itself, no quadrant mirrored), at the
// default cells and at cells of 1, the most places; and a residue picked out.
BENCHMARK_CAPTURE(explore_steps, trisum_drag,
                  Shown{Picture::upright, 25, 1, PaletteKind::random, 7},
                  [](Shown& s) { s.dx = s.dx == 3 ? 4 : 3; });
BENCHMARK_CAPTURE(explore_steps, trisum_drag_cells_of_1,
                  Shown{Picture::upright, 25, 1, PaletteKind::random, 1},
                  [](Shown& s) { s.dx = s.dx == 3 ? 4 : 3; });
BENCHMARK_CAPTURE(explore_steps, trisum_drag_picture_1_cells_of_1,
                  Shown{Picture::turned, 25, 1, PaletteKind::random, 1},
                  [](Shown& s) { s.dx = s.dx == 3 ? 4 : 3; });
BENCHMARK_CAPTURE(explore_steps, trisum_picked,
                  Shown{Picture::upright, 250, 1, PaletteKind::random, 7},
                  [](Shown& s) { s.picked = s.picked == 3 ? 4 : 3; });
