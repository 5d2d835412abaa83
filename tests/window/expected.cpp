#include "expected.h"

#include <cstdlib>

namespace expected {
namespace {

long long tri(long long n) { return n * (n + 1) / 2; }

window::Frame blank() {
    window::Frame f;
    f.pixels.assign(window::frame_width * window::frame_height, white);
    return f;
}

void paint_line(window::Frame& f, int x0, int y0, int x1, int y1) {
    for (auto [x, y] : line_pixels(x0, y0, x1, y1)) f.pixels[x + y * window::frame_width] = black;
}

// Cell (cx, cy) covers x 400 + 7cx ... 406 + 7cx and y 294 - 7cy ... 300 - 7cy.
template <typename Colour>
void paint_cells(window::Frame& f, Colour colour) {
    for (int y = 0; y < window::frame_height; ++y)
        for (int x = 0; x < window::frame_width; ++x) {
            auto [cx, cy] = cell_at(x, y);
            if (cx < -50 || cx > 49 || cy < -40 || cy > 39) continue;
            std::uint32_t c;
            if (colour(cx, cy, c)) f.pixels[x + y * window::frame_width] = c;
        }
}

std::uint32_t grey(int level) {
    const std::uint32_t g = static_cast<std::uint32_t>(level * 255 / 190);
    return g << 16 | g << 8 | g;
}

}  // namespace

std::vector<std::pair<int, int>> line_pixels(int x0, int y0, int x1, int y1) {
    const int adx = std::abs(x1 - x0), ady = std::abs(y1 - y0);
    const int sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
    const bool steep = ady > adx;
    const int major = steep ? ady : adx, minor = steep ? adx : ady;
    std::vector<std::pair<int, int>> pixels;
    for (int k = 0; k <= major; ++k) {
        const int m = major == 0 ? 0 : k * minor / major;  // non-negative, so / floors
        pixels.emplace_back(steep ? x0 + sx * m : x0 + sx * k, steep ? y0 + sy * k : y0 + sy * m);
    }
    return pixels;
}

int picture1_index(int cx, int cy) { return ((cx * cx + cy * cy - 1) / 4) % 25; }

int picture2_index(int cx, int cy) { return static_cast<int>((tri(cx) + tri(cy)) % 25); }

std::pair<int, int> cell_at(int x, int y) {
    // Floor division: pixel x 393 belongs to cell -1, pixel y 301 to cell row -1.
    auto floor7 = [](int v) { return v >= 0 ? v / 7 : -((-v + 6) / 7); };
    return {floor7(x - 400), floor7(300 - y)};
}

window::Frame trisum_picture1(const std::array<std::uint32_t, 25>& palette) {
    window::Frame f = blank();
    paint_cells(f, [&](int cx, int cy, std::uint32_t& c) {
        if (std::abs(cx) > 49 || std::abs(cy) > 39 || (cx + cy) % 2 == 0) return false;
        c = palette[picture1_index(cx, cy)];
        return true;
    });
    paint_line(f, 575, 300, 400, 125);
    paint_line(f, 225, 300, 400, 125);
    paint_line(f, 575, 300, 400, 475);
    paint_line(f, 225, 300, 400, 475);
    return f;
}

window::Frame trisum_picture2(const std::array<std::uint32_t, 25>& palette) {
    window::Frame f = blank();
    paint_cells(f, [&](int cx, int cy, std::uint32_t& c) {
        c = palette[picture2_index(cx, cy)];
        return true;
    });
    paint_line(f, 313, 213, 487, 213);
    paint_line(f, 313, 387, 487, 387);
    paint_line(f, 313, 213, 313, 387);
    paint_line(f, 487, 387, 487, 213);
    return f;
}

window::Frame trigrid_first() {
    window::Frame f = blank();
    for (int i = 0; i < 191; ++i)
        for (int j = 0; j < 191; ++j) {
            const int k = static_cast<int>((tri(i) + tri(j)) % 191);
            for (int p = 0; p < 4; ++p)
                f.pixels[(10 + 2 * i + p / 2) + (10 + 2 * j + p % 2) * window::frame_width] = grey(k);
        }
    return f;
}

window::Frame trigrid_final() {
    window::Frame f = trigrid_first();
    for (int i = 0; i < 191; ++i)
        for (int j = 0; j < 191; ++j) {
            const int k = static_cast<int>((tri(i) + tri(j)) % 191);
            for (int p = 0; p < 4; ++p)
                f.pixels[(402 + 2 * i + p / 2) + (10 + 2 * j + p % 2) * window::frame_width] =
                    k % 2 ? white : black;
        }
    return f;
}

}  // namespace expected
