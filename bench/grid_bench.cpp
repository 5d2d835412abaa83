// Painting both residue grids through the canvas against the same pixel writes done with
// plain stores into the surface's memory.
#include "canvas.h"
#include "grid.h"
#include "explore_steps.h"
#include "shown_grids.h"

#include <benchmark/benchmark.h>

#include <cstring>

using namespace trigrid;  // the viewer measured

namespace {

SDL_Surface* make_surface() {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, 0xff0000, 0x00ff00, 0x0000ff, 0);
}

constexpr int cell_size = default_cell_size;

void BM_grids_canvas(benchmark::State& state) {
    SDL_Surface* surface = make_surface();
    const GridColours colours = make_grid_colours(surface->format, default_modulus);
    const Grid grey = grey_grid(default_modulus, cell_size, &colours);
    const Grid parity = parity_grid(default_modulus, cell_size, &colours);
    for (auto _ : state) {
        paint_grid(rows_of(surface), grey);
        paint_grid(rows_of(surface), parity);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_grids_canvas);

// Same loops, order and values; each pixel a plain store at its row and column. Out of line,
// as the canvas's grid loops are: its loops do not share registers with the benchmark's.
template <bool parity>
[[gnu::noinline]] void paint_plain(Uint8* pixels, int pitch, int origin_x, int origin_y,
                                   const int* tri_residue, const Uint32* palette) {
    for (int i = 0; i < default_modulus; ++i)
        for (int j = 0; j < default_modulus; ++j) {
            int k = tri_residue[j] + tri_residue[i];
            if (k > default_modulus - 1) k -= default_modulus;
            const Uint32 value = palette[parity ? k % 2 : k];
            const int x0 = origin_x + cell_size * i;
            const int y0 = origin_y + cell_size * j;
            for (int x = x0; x < x0 + cell_size; ++x)
                for (int y = y0; y < y0 + cell_size; ++y)
                    std::memcpy(pixels + y * pitch + x * 4, &value, sizeof value);
        }
}

void BM_grids_plain_stores(benchmark::State& state) {
    SDL_Surface* surface = make_surface();
    int tri_residue[max_modulus];
    build_tri_residue(default_modulus, tri_residue);
    const GridColours colours = make_grid_colours(surface->format, default_modulus);
    Uint32 palette[max_modulus];
    std::memcpy(palette, colours.grey, sizeof palette);
    Uint8* pixels = static_cast<Uint8*>(surface->pixels);
    const int pitch = surface->pitch;
    for (auto _ : state) {
        paint_plain<false>(pixels, pitch, grey_grid_x, grid_y, tri_residue, palette);
        palette[0] = SDL_MapRGB(surface->format, 0, 0, 0);
        palette[1] = SDL_MapRGB(surface->format, 255, 255, 255);
        paint_plain<true>(pixels, pitch, grey_grid_x + cell_size * default_modulus + 10, grid_y,
                          tri_residue, palette);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_grids_plain_stores);

}  // namespace

// The modulus changing (Up, Down) and the cell size (+, -).
BENCHMARK_CAPTURE(explore_steps, trigrid_modulus, ShownGrids{191, 2},
                  [](ShownGrids& s) { s.modulus = s.modulus == 191 ? 190 : 191; });
BENCHMARK_CAPTURE(explore_steps, trigrid_zoom, ShownGrids{191, 2},
                  [](ShownGrids& s) { s.cell_size = s.cell_size == 2 ? 1 : 2; });
// A sweep's step at the largest modulus's end of the range in a 1270 x 760 picture area with
// cells of one pixel: two grids of up to 1000 x 1000 cells, clipped to the area.
BENCHMARK_CAPTURE(
    explore_steps, trigrid_sweep_1270x760, ShownGrids{600, 1},
    [](ShownGrids& s) { s.modulus = s.modulus == 1000 ? 2 : s.modulus + 1; }, 1270, 760);
// A drag of the largest grids, of which the window holds a part, and a residue picked out.
BENCHMARK_CAPTURE(explore_steps, trigrid_drag_mod_1000, ShownGrids{1000, 1},
                  [](ShownGrids& s) { s.left = s.left == -100 ? -101 : -100; });
BENCHMARK_CAPTURE(explore_steps, trigrid_picked, ShownGrids{191, 2},
                  [](ShownGrids& s) { s.picked = s.picked == 3 ? 4 : 3; });
