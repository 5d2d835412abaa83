// Explore mode's status area painted at 800 pixels wide: with the text of the frame before (the
// rendered text kept), and with a new line each frame, as when the pointer moves to a cell not
// seen yet, for moduli whose legend writes every number (25) or every 50th (1000).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "status_area.h"

namespace {

constexpr int width = 800, picture_height = 600;

std::vector<SDL_Color> palette(int m) {
    std::vector<SDL_Color> colours;
    colours.reserve(static_cast<std::size_t>(m));
    for (int r = 0; r < m; ++r)
        colours.push_back({static_cast<Uint8>(r * 37), static_cast<Uint8>(r * 91),
                           static_cast<Uint8>(r * 13), 0});
    return colours;
}

// A line as the title has it, for the cell (x, y).
std::string cell_line(int m, int x, int y) {
    const long long value = x * (x + 1LL) / 2 + y * (y + 1LL) / 2;
    return "trisum_view: picture 2, mod " + std::to_string(m) + ", cell 7 | (" + std::to_string(x) +
           ", " + std::to_string(y) + "): T(" + std::to_string(x) + ") + T(" + std::to_string(y) +
           ") = " + std::to_string(value) + " \xe2\x89\xa1 " + std::to_string(value % m);
}

void paint(benchmark::State& state, bool new_line_each_frame) {
    const int m = static_cast<int>(state.range(0));
    SDL_Surface* target = SDL_CreateRGBSurface(
        SDL_SWSURFACE, width, picture_height + status::height(), 32, 0xff0000, 0xff00, 0xff, 0);
    status::open_font("status_area_bench");
    status::Legend legend{palette(m), 3, 7};
    int frame = 0;
    for (auto _ : state) {
        // Four cells in turn when the lines repeat; a new one each frame otherwise.
        const int x = new_line_each_frame ? frame : frame % 4;
        legend.pointed = x % m;
        status::show(target, picture_height, {cell_line(m, x, 5), "modulus: 97_"}, legend);
        benchmark::DoNotOptimize(target->pixels);
        ++frame;
    }
    status::close_font();
    SDL_FreeSurface(target);
}

void BM_status_area_same_lines(benchmark::State& state) { paint(state, false); }
void BM_status_area_new_line(benchmark::State& state) { paint(state, true); }

}  // namespace

BENCHMARK(BM_status_area_same_lines)->Arg(25)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_status_area_new_line)->Arg(25)->Arg(1000)->Unit(benchmark::kMicrosecond);
