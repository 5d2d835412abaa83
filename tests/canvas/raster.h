// Offscreen 32-bit surfaces and an independent model of the canvas's lines, for the drawing tests.
#pragma once

#include <SDL.h>

#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace raster {

using Point = std::pair<int, int>;  // (x, y)
using PointSet = std::set<Point>;
using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

inline Surface make_surface(int w, int h) {
    return Surface(SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00,
                                        0x000000FF, 0),
                   &SDL_FreeSurface);
}

/// Pixel (x, y) read straight from memory, rows by pitch (no canvas call).
inline Uint32 read_pixel(const SDL_Surface* s, int x, int y) {
    Uint32 v;
    std::memcpy(&v, static_cast<const Uint8*>(s->pixels) + y * s->pitch + 4 * x, sizeof v);
    return v;
}

inline void fill(SDL_Surface* s, Uint32 v) {
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch + 4 * x, &v, sizeof v);
}

/// The pixels of the line from (x0, y0) to (x1, y1) in closed form: after k steps on the major
/// axis the minor coordinate has moved by floor(k * minor / major).
inline std::vector<Point> line_points(int x0, int y0, int x1, int y1) {
    const int adx = x1 > x0 ? x1 - x0 : x0 - x1;
    const int ady = y1 > y0 ? y1 - y0 : y0 - y1;
    const int sx = x1 > x0 ? 1 : -1;
    const int sy = y1 > y0 ? 1 : -1;
    const int major = adx > ady ? adx : ady;
    std::vector<Point> points;
    for (int k = 0; k <= major; ++k) {
        const int along_x = adx >= ady ? k : (major == 0 ? 0 : k * adx / major);
        const int along_y = adx >= ady ? (major == 0 ? 0 : k * ady / major) : k;
        points.emplace_back(x0 + sx * along_x, y0 + sy * along_y);
    }
    return points;
}

/// Pixels of `s` that hold `value`; `others` counts those holding neither it nor `background`.
inline PointSet pixels_with(const SDL_Surface* s, Uint32 value, Uint32 background, int* others) {
    PointSet found;
    *others = 0;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            const Uint32 v = read_pixel(s, x, y);
            if (v == value) found.emplace(x, y);
            else if (v != background) ++*others;
        }
    }
    return found;
}

}  // namespace raster
