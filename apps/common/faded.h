// The colour of a cell whose residue is not the one picked out: a quarter of its colour over
// white, so that the picked residue's cells stand out in full colour.
#pragma once

#include <SDL.h>

/// One channel at a quarter of its strength over white: (3 * 255 + c) / 4, rounded down.
constexpr Uint8 faded_channel(Uint8 c) { return static_cast<Uint8>((3 * 255 + c) / 4); }

/// `pixel`, a value mapped with `format`, faded channel by channel.
inline Uint32 faded(const SDL_PixelFormat* format, Uint32 pixel) {
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, format, &r, &g, &b);
    return SDL_MapRGB(format, faded_channel(r), faded_channel(g), faded_channel(b));
}
