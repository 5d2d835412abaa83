// What explore mode paints for a key or a sweep's step: the whole picture as shown into a
// width x height surface (the picture area, 800 x 600 unless given), colours made for it
// included, stepping `shown` with each repetition.
#pragma once

#include <benchmark/benchmark.h>

#include "canvas.h"

template <class Shown, class Step>
void explore_steps(benchmark::State& state, Shown shown, Step step, int width = 800,
                   int height = 600) {
    SDL_Surface* surface = make_offscreen_surface(width, height);
    for (auto _ : state) {
        step(shown);
        paint_shown(surface, shown);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(surface);
}
