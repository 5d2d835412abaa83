// trisum_view's two pictures painted through the canvas, beside the same pixel writes done with
// plain stores into the surface's memory: the difference is the cost of the canvas.
#include <benchmark/benchmark.h>

#include "canvas.h"
#include "pattern.h"

namespace {

// The surface, white and black and a fixed palette, as trisum_view sets them up.
SDL_Surface* set_up() {
    screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, 0xff0000, 0x00ff00, 0x0000ff, 0);
    map_colours();
    make_palette(1);
    SDL_FillRect(screen, nullptr, white);
    return screen;
}

void tear_down() {
    SDL_FreeSurface(screen);
    screen = nullptr;
}

// Plain stores: the same cells, values and order as plot_cell, rows by pitch.
inline void store_cell(Uint32* pixels, int stride, int cx, int cy, Uint32 value) {
    for (int i = 0; i < cell_size; ++i)
        for (int j = 0; j < cell_size; ++j)
            pixels[(centre_y - cell_size * cy - j) * stride + centre_x + cell_size * cx + i] = value;
}

inline int reduce(int n) {
    while (n > default_colour_count - 1) n -= default_colour_count;
    return n;
}

// Out of line, as paint_picture_1 is: its loops do not share registers with the benchmark's.
[[gnu::noinline]] void plain_picture_1(Uint32* pixels, int stride) {
    for (int x = 0; x < quadrant_columns; ++x) {
        for (int y = 0; y < quadrant_rows; ++y) {
            if ((x + y) % 2 == 0) continue;
            const Uint32 p = palette[reduce((x * x + y * y - 1) / 4)];
            store_cell(pixels, stride, x, y, p);
            store_cell(pixels, stride, -x, y, p);
            store_cell(pixels, stride, x, -y, p);
            store_cell(pixels, stride, -x, -y, p);
        }
    }
    // The diamond's four diagonals from their start points, 176 pixels each.
    for (int k = 0; k <= 175; ++k) pixels[(300 - k) * stride + 575 - k] = black;
    for (int k = 0; k <= 175; ++k) pixels[(300 - k) * stride + 225 + k] = black;
    for (int k = 0; k <= 175; ++k) pixels[(300 + k) * stride + 575 - k] = black;
    for (int k = 0; k <= 175; ++k) pixels[(300 + k) * stride + 225 + k] = black;
}

[[gnu::noinline]] void plain_picture_2(Uint32* pixels, int stride) {
    int triangular[quadrant_columns];
    triangular[0] = 0;
    for (int k = 1; k < quadrant_columns; ++k) triangular[k] = triangular[k - 1] + k;
    for (int x = 0; x < quadrant_columns; ++x) {
        for (int y = 0; y < quadrant_rows; ++y) {
            const Uint32 p = palette[reduce(triangular[x] + triangular[y])];
            store_cell(pixels, stride, x, y, p);
            store_cell(pixels, stride, -x - 1, y, p);
            store_cell(pixels, stride, x, -y - 1, p);
            store_cell(pixels, stride, -x - 1, -y - 1, p);
        }
    }
    // The square's sides in draw_rect's order.
    for (int x = 313; x <= 487; ++x) pixels[213 * stride + x] = black;
    for (int x = 313; x <= 487; ++x) pixels[387 * stride + x] = black;
    for (int y = 213; y <= 387; ++y) pixels[y * stride + 313] = black;
    for (int y = 387; y >= 213; --y) pixels[y * stride + 487] = black;
}

void BM_picture_1_canvas(benchmark::State& state) {
    set_up();
    for (auto _ : state) {
        paint_picture_1();
        benchmark::ClobberMemory();
    }
    tear_down();
}
BENCHMARK(BM_picture_1_canvas);

void BM_picture_1_plain_stores(benchmark::State& state) {
    SDL_Surface* s = set_up();
    for (auto _ : state) {
        plain_picture_1(static_cast<Uint32*>(s->pixels), s->pitch / 4);
        benchmark::ClobberMemory();
    }
    tear_down();
}
BENCHMARK(BM_picture_1_plain_stores);

void BM_picture_2_canvas(benchmark::State& state) {
    set_up();
    for (auto _ : state) {
        paint_picture_2();
        benchmark::ClobberMemory();
    }
    tear_down();
}
BENCHMARK(BM_picture_2_canvas);

void BM_picture_2_plain_stores(benchmark::State& state) {
    SDL_Surface* s = set_up();
    for (auto _ : state) {
        plain_picture_2(static_cast<Uint32*>(s->pixels), s->pitch / 4);
        benchmark::ClobberMemory();
    }
    tear_down();
}
BENCHMARK(BM_picture_2_plain_stores);

}  // namespace
