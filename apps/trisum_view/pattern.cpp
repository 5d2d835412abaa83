#include "pattern.h"

#include <cmath>
#include <cstdlib>
#include <type_traits>
#include <vector>

#include "faded.h"
#include "floor_div.h"
#include "glibc_random.h"

namespace trisum {

namespace {

// The diamond's vertices lie 25 cell widths from the centre; the square's half side is
// 87 pixels for cells of 7 (side 175, corners included) and scales with the cell.
constexpr int frame_cells = 25;
int square_half(int cell_size) { return 87 * cell_size / 7; }

template <int N>
using Constant = std::integral_constant<int, N>;

// Calls f(modulus, side) with the default modulus and cell size as constants where they are
// the picture's, so that the compiler folds the residues and unrolls the cells' loops.
template <class F>
void with_constants(const Lattice& l, F f) {
    if (l.modulus == default_modulus && l.cell_size == default_cell_size)
        f(Constant<default_modulus>{}, Constant<default_cell_size>{});
    else
        f(l.modulus, l.cell_size);
}

// The cells of each picture, each written by `cell`(cx, cy, value). The values are
// non-negative, so % is the residue that repeated subtraction would leave. Out of line, so
// that the loops of each writer (see paint_cells) get all the registers to themselves.
template <class Cell, class Modulus>
[[gnu::noinline]] void picture_1_cells(const Lattice& l, Cell cell, Modulus modulus) {
    // In locals: a pixel store, of an unsigned int, might change the lattice's ints for all the
    // compiler knows.
    const Uint32* const palette = l.colours->cells;
    const int columns = l.columns, rows = l.rows;
    for (int x = 0; x < columns; ++x) {
        for (int y = 0; y < rows; ++y) {
            if ((x + y) % 2 == 0) continue;
            // One of x, y is odd, the other even: x^2 + y^2 leaves 1 mod 4, the division is exact.
            const Uint32 p = palette[((x * x + y * y - 1) / 4) % modulus];
            // On the axes (x = 0 or y = 0) two of these are the same cell, painted twice.
            cell(x, y, p);
            cell(-x, y, p);
            cell(x, -y, p);
            cell(-x, -y, p);
        }
    }
}

template <class Cell, class Modulus>
[[gnu::noinline]] void picture_2_cells(const Lattice& l, Cell cell, Modulus modulus) {
    const Uint32* const palette = l.colours->cells;
    const int columns = l.columns, rows = l.rows;
    int tx = 0;  // T(x) and T(y) as running sums
    for (int x = 0; x < columns; ++x) {
        tx += x;
        int ty = 0;
        for (int y = 0; y < rows; ++y) {
            ty += y;
            const Uint32 p = palette[(tx + ty) % modulus];
            // T(-n - 1) = T(n): the mirror of column x is column -x - 1, so the four quadrants
            // tile the lattice and no cell is painted twice.
            cell(x, y, p);
            cell(-x - 1, y, p);
            cell(x, -y - 1, p);
            cell(-x - 1, -y - 1, p);
        }
    }
}

// Calls cells(writer) for a picture whose cells all lie in cx_min ... cx_max, cy_min ... cy_max.
// Where the surface holds them all, their bounds are checked here, once, and every cell is
// plain stores; otherwise each cell is checked.
template <class Side, class Cells>
void paint_cells(const PixelRows& rows, const Lattice& l, Side side, int cx_min, int cx_max,
                 int cy_min, int cy_max, Cells cells) {
    const int x0 = l.centre_x, y0 = l.centre_y - (side - 1);
    const auto left = [x0, side](int cx) { return x0 + side * cx; };
    const auto top = [y0, side](int cy) { return y0 - side * cy; };
    if (cx_min > cx_max || cy_min > cy_max) return;
    if (holds_block(rows, left(cx_min), top(cy_max), side * (cx_max - cx_min + 1),
                    side * (cy_max - cy_min + 1)))
        cells([=](int cx, int cy, Uint32 value) {
            store_cell(rows, left(cx), top(cy), side, value);
        });
    else
        cells([=](int cx, int cy, Uint32 value) {
            plot_cell_at(rows, left(cx), top(cy), side, value);
        });
}

// A value's residue from each place's column and row, for a lattice with an offset, where the
// quadrants no longer mirror each other: picture 1's x^2 mod 4M (the residue is then
// ((x^2 + y^2 - 1) mod 4M) / 4, as 4M is a multiple of 4), picture 2's T(x) mod M.
struct AxisResidues {
    long long modulus;  // 4M or M
    std::vector<int> of;
    int first;  // the place of of[0]
};

AxisResidues axis_residues(const Lattice& l, int first, int last, int offset) {
    const bool turned = l.picture == Picture::turned;
    AxisResidues a{turned ? 4LL * l.modulus : l.modulus, {}, first};
    a.of.resize(last < first ? 0 : static_cast<std::size_t>(last - first) + 1);
    for (std::size_t i = 0; i < a.of.size(); ++i) {
        const long long n = static_cast<long long>(first) + static_cast<long long>(i) + offset;
        const long long r = turned ? n % a.modulus * (n % a.modulus) % a.modulus
                                   : n * (n + 1) / 2 % a.modulus;  // n(n + 1) >= 0 for every n
        a.of[i] = static_cast<int>(r);
    }
    return a;
}

template <class Cell>
[[gnu::noinline]] void offset_cells(const Lattice& l, Cell cell) {
    const bool turned = l.picture == Picture::turned;
    const int left = turned ? -(l.columns - 1) : -l.columns, right = l.columns - 1;
    const int bottom = turned ? -(l.rows - 1) : -l.rows, top = l.rows - 1;
    const AxisResidues across = axis_residues(l, left, right, l.offset_x);
    const AxisResidues down = axis_residues(l, bottom, top, l.offset_y);
    const Uint32* const palette = l.colours->cells;
    const int modulus = l.modulus;
    // The parity of x + y, x = px + offset_x, y = py + offset_y: picture 1 paints the odd ones.
    const int parity = (l.offset_x % 2 + l.offset_y % 2 + 2) % 2;
    for (int px = left; px <= right; ++px) {
        const int sx = across.of[static_cast<std::size_t>(px - left)];
        for (int py = bottom; py <= top; ++py) {
            const int sy = down.of[static_cast<std::size_t>(py - bottom)];
            if (!turned) {
                const int k = sx + sy;
                cell(px, py, palette[k >= modulus ? k - modulus : k]);
            } else if (((px + py) % 2 + 2 + parity) % 2 == 1) {
                // x + y odd: x^2 + y^2 leaves 1 mod 4, so sx + sy - 1 is 0 ... 8M - 4.
                int k = sx + sy - 1;
                if (k >= 4 * modulus) k -= 4 * modulus;
                cell(px, py, palette[k / 4]);
            }
        }
    }
}

void paint_frame(const PixelRows& rows, const Lattice& l) {
    // The bottom-left corner of lattice cell (0, 0), at place (-offset_x, -offset_y).
    const int cx = l.centre_x - l.cell_size * l.offset_x;
    const int cy = l.centre_y + l.cell_size * l.offset_y;
    const Uint32 ink = l.colours->black;
    if (l.picture == Picture::turned) {
        const int r = frame_cells * l.cell_size;
        draw_line(rows, cx + r, cy, cx, cy - r, ink);
        draw_line(rows, cx - r, cy, cx, cy - r, ink);
        draw_line(rows, cx + r, cy, cx, cy + r, ink);
        draw_line(rows, cx - r, cy, cx, cy + r, ink);
    } else {
        const int h = square_half(l.cell_size);
        draw_rect(rows, cx - h, cy - h, cx + h, cy + h, ink);
    }
}

// The sRGB encoding of a linear intensity, 0 ... 1, in 8 bits.
Uint8 encode_srgb(double linear) {
    linear = linear < 0 ? 0 : linear > 1 ? 1 : linear;
    const double v =
        linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<Uint8>(std::lround(255 * v));
}

}  // namespace

namespace {

template <class Rand>
void draw_palette(Rand&& rand, int modulus, Rgb out[]) {
    for (int k = 0; k < modulus; ++k) {
        const int blue = rand() % 250;
        const int green = rand() % 250;
        const int red = rand() % 250;
        out[k] = {static_cast<Uint8>(red), static_cast<Uint8>(green), static_cast<Uint8>(blue)};
    }
}

}  // namespace

void random_palette(unsigned seed, int modulus, Rgb out[]) {
    std::srand(seed);
    draw_palette([] { return std::rand(); }, modulus, out);
}

void glibc_random_palette(unsigned seed, int modulus, Rgb out[]) {
    GlibcRandom generator(seed);
    draw_palette([&generator] { return generator.next(); }, modulus, out);
}

Rgb cyclic_colour(int k, int modulus) {
    constexpr double lightness = 0.75, chroma = 0.12;
    const double pi = std::acos(-1.0);
    const double hue = 2 * pi * k / modulus;
    const double a = chroma * std::cos(hue), b = chroma * std::sin(hue);
    // OKLab to the cone responses, cubed, then to linear sRGB (Ottosson's matrices).
    const double l_ = lightness + 0.3963377774 * a + 0.2158037573 * b;
    const double m_ = lightness - 0.1055613458 * a - 0.0638541728 * b;
    const double s_ = lightness - 0.0894841775 * a - 1.2914855480 * b;
    const double l = l_ * l_ * l_, m = m_ * m_ * m_, s = s_ * s_ * s_;
    return {encode_srgb(4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s),
            encode_srgb(-1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s),
            encode_srgb(-0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s)};
}

LatticeColours map_colours(const SDL_PixelFormat* format, const Rgb palette[], int modulus) {
    LatticeColours c{};
    c.white = SDL_MapRGB(format, 255, 255, 255);
    c.black = SDL_MapRGB(format, 0, 0, 0);
    for (int k = 0; k < modulus; ++k)
        c.cells[k] = SDL_MapRGB(format, palette[k].r, palette[k].g, palette[k].b);
    return c;
}

void pick_out(LatticeColours& colours, const SDL_PixelFormat* format, int modulus, int picked) {
    for (int k = 0; k < modulus; ++k)
        if (k != picked) colours.cells[k] = faded(format, colours.cells[k]);
}

void make_palette(PaletteKind kind, unsigned seed, int modulus, Rgb out[]) {
    if (kind == PaletteKind::random)
        random_palette(seed, modulus, out);
    else
        for (int k = 0; k < modulus; ++k) out[k] = cyclic_colour(k, modulus);
}

LatticeColours make_colours(const SDL_PixelFormat* format, PaletteKind kind, unsigned seed,
                            int modulus) {
    Rgb rgb[max_modulus];
    make_palette(kind, seed, modulus, rgb);
    return map_colours(format, rgb, modulus);
}

Lattice lattice_for(int width, int height, Picture picture, int modulus, int cell_size,
                    const LatticeColours* colours) {
    const int columns = floor_div(width / 2 - 50, cell_size);
    const int rows = floor_div(height / 2 - 20, cell_size);
    return {picture,
            modulus,
            colours,
            cell_size,
            width / 2,
            height / 2,
            columns < 0 ? 0 : columns,
            rows < 0 ? 0 : rows};
}

void paint_lattice(const PixelRows& rows, const Lattice& l) {
    if (l.offset_x != 0 || l.offset_y != 0) {
        const bool turned = l.picture == Picture::turned;
        paint_cells(rows, l, l.cell_size, turned ? -(l.columns - 1) : -l.columns, l.columns - 1,
                    turned ? -(l.rows - 1) : -l.rows, l.rows - 1,
                    [&](auto cell) { offset_cells(l, cell); });
        paint_frame(rows, l);
        return;
    }
    with_constants(l, [&](auto modulus, auto side) {
        if (l.picture == Picture::turned)
            paint_cells(rows, l, side, -(l.columns - 1), l.columns - 1, -(l.rows - 1), l.rows - 1,
                        [&](auto cell) { picture_1_cells(l, cell, modulus); });
        else
            paint_cells(rows, l, side, -l.columns, l.columns - 1, -l.rows, l.rows - 1,
                        [&](auto cell) { picture_2_cells(l, cell, modulus); });
    });
    paint_frame(rows, l);
}

void paint_shown_lattice(const PixelRows& rows, const Lattice& l) {
    fill_rows(rows, l.colours->white);
    Lattice first = l;
    first.picture = Picture::turned;
    paint_lattice(rows, first);
    if (l.picture == Picture::upright) paint_lattice(rows, l);
}

namespace {

// What place (px, py) of `l` shows.
CellReading reading_of(const Lattice& l, int px, int py) {
    CellReading r{};
    r.cx = px + l.offset_x;
    r.cy = py + l.offset_y;
    const long long cx = r.cx, cy = r.cy;
    if (l.picture == Picture::turned) {
        r.painted = std::abs(px) < l.columns && std::abs(py) < l.rows && (cx + cy) % 2 != 0;
        r.value = (cx * cx + cy * cy - 1) / 4;
    } else {
        r.painted = px >= -l.columns && px < l.columns && py >= -l.rows && py < l.rows;
        r.value = cx * (cx + 1) / 2 + cy * (cy + 1) / 2;
    }
    r.residue = r.painted ? static_cast<int>(r.value % l.modulus) : 0;
    return r;
}

}  // namespace

CellReading cell_under(const Lattice& l, int x, int y) {
    return reading_of(l, floor_div(x - l.centre_x, l.cell_size),
                      floor_div(l.centre_y - y, l.cell_size));
}

std::string lattice_numbers(const Lattice& l) {
    const bool turned = l.picture == Picture::turned;
    const int left = turned ? -(l.columns - 1) : -l.columns;
    const int bottom = turned ? -(l.rows - 1) : -l.rows;
    std::string csv = "x,y,value,residue\n";
    for (int py = l.rows - 1; py >= bottom; --py) {
        for (int px = left; px < l.columns; ++px) {
            const CellReading r = reading_of(l, px, py);
            if (!r.painted) continue;
            csv += std::to_string(r.cx) + ',' + std::to_string(r.cy) + ',' +
                   std::to_string(r.value) + ',' + std::to_string(r.residue) + '\n';
        }
    }
    return csv;
}

int period_of(Picture picture, int modulus) {
    return picture == Picture::upright && modulus % 2 == 1 ? modulus : 2 * modulus;
}

int period_cell_size(int width, int height, Picture picture, int modulus) {
    const int period = period_of(picture, modulus);
    for (int c = max_cell_size; c > min_cell_size; --c) {
        const Lattice l = lattice_for(width, height, picture, modulus, c, nullptr);
        if (2 * l.columns >= period && 2 * l.rows >= period) return c;
    }
    return min_cell_size;
}

}  // namespace trisum
