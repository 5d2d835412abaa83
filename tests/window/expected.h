// The viewers' pictures computed from closed formulas (n(n + 1)/2, %, the line rule in its
// division form), independently of the programs' running sums and canvas.
#pragma once

#include "xsession.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace expected {

constexpr std::uint32_t white = 0xffffff;
constexpr std::uint32_t black = 0x000000;

/// Pixels of the line from (x0, y0) to (x1, y1): after k steps on the major axis the minor
/// coordinate has moved floor(k * minor / major).
std::vector<std::pair<int, int>> line_pixels(int x0, int y0, int x1, int y1);

/// trisum_view's palette index of cell (cx, cy): (cx^2 + cy^2 - 1)/4 mod 25 in picture 1
/// (only for cx + cy odd), T(cx) + T(cy) mod 25 in picture 2 (T(-n-1) = T(n)).
int picture1_index(int cx, int cy);
int picture2_index(int cx, int cy);

/// The cell of trisum_view's lattice that holds screen pixel (x, y).
std::pair<int, int> cell_at(int x, int y);

window::Frame trisum_picture1(const std::array<std::uint32_t, 25>& palette);
window::Frame trisum_picture2(const std::array<std::uint32_t, 25>& palette);

/// trigrid_view after its first flip (grid 1 alone) and after its second (both grids).
window::Frame trigrid_first();
window::Frame trigrid_final();

}  // namespace expected
