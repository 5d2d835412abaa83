// What the viewers should show, computed from closed formulas (n(n + 1)/2, %, floor division,
// the line rule in its division form) and never from the programs' running sums or canvas;
// plus the offscreen surfaces the picture tests paint on and the frame comparison they share.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// SDL stays out of this header, so the real-window tests need none of it.
struct SDL_Surface;

namespace pictures {

constexpr int frame_width = 800;
constexpr int frame_height = 600;

constexpr std::uint32_t white = 0xffffff;
constexpr std::uint32_t black = 0x000000;

using Point = std::pair<int, int>;  // (x, y)
using PointSet = std::set<Point>;

/// A whole window or screen surface: width x height pixels (the window's 800 x 600 unless
/// resized), row-major, each 0xRRGGBB.
struct Frame {
    int width = frame_width, height = frame_height;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[x + y * width]; }
    std::uint32_t& at(int x, int y) { return pixels[x + y * width]; }
};

/// A width x height frame all of `value`.
Frame filled(std::uint32_t value, int width = frame_width, int height = frame_height);

// ---- Lines -------------------------------------------------------------------------------

/// Pixels of the line from (x0, y0) to (x1, y1), in order from the start: after k steps on
/// the major axis the minor coordinate has moved floor(k * minor / major).
std::vector<Point> line_pixels(int x0, int y0, int x1, int y1);

/// trisum_view's black outlines: the diamond of picture 1 (vertices 175 pixels from the
/// centre) and the square of side 175 of picture 2, as the union of their four lines.
const PointSet& diamond();
const PointSet& square();

// ---- trisum_view -------------------------------------------------------------------------

constexpr int palette_size = 25;  // the default modulus
/// One colour (0xRRGGBB) per residue: the palette's size is the modulus.
using Palette = std::vector<std::uint32_t>;

/// The palette trisum_view makes from `seed`: after srand(seed), for each of the `modulus`
/// entries three rand() draws, blue, green, red, each % 250.
Palette seeded_palette(unsigned seed, int modulus = palette_size);

/// How trisum_view lays its lattice out: cells of `cell` x `cell` pixels on a width x height
/// surface, cell (0, 0) with its bottom-left pixel at the centre (width / 2, height / 2), and
/// reach x cells from the centre each way horizontally (columns -reach_x ... reach_x - 1) and
/// reach_y vertically, leaving margins of at least 50 and 20 pixels.
struct Layout {
    int cell = 7;
    int width = frame_width, height = frame_height;
    int centre_x() const { return width / 2; }
    int centre_y() const { return height / 2; }
    int reach_x() const;  // floor((width / 2 - 50) / cell), at least 0
    int reach_y() const;  // floor((height / 2 - 20) / cell), at least 0
};

/// The cell (cx, cy) of trisum_view's lattice that holds screen pixel (x, y): cx grows
/// rightwards and cy upwards; with the default layout cells are 7 x 7 and cell (0, 0) has its
/// bottom-left pixel at (400, 300).
Point cell_at(int x, int y, const Layout& layout = {});

/// Palette index of cell (cx, cy): (cx^2 + cy^2 - 1)/4 mod M in picture 1 (meant for cx + cy
/// odd), T(cx) + T(cy) mod M in picture 2.
int picture1_index(int cx, int cy, int modulus = palette_size);
int picture2_index(int cx, int cy, int modulus = palette_size);

/// Picture 1: cells with odd cx + cy, |cx| <= 49, |cy| <= 39, and the diamond, on white; the
/// modulus is the palette's size.
Frame trisum_picture1(const Palette& palette);
/// Picture 2: every cell with -50 <= cx <= 49, -40 <= cy <= 39, and the square, on white.
Frame trisum_picture2(const Palette& palette);

/// Picture 1 or 2 as the window shows it with another layout: on white, picture 1's cells
/// (|cx| < reach_x, |cy| < reach_y, odd sum) and its diamond (vertices 25 cells from the
/// centre), and for picture 2 over them its cells (-reach <= c < reach) and its square (half
/// side floor(87 * cell / 7)), all clipped to the frame.
Frame trisum_picture(int picture, const Palette& palette, const Layout& layout);

/// What explore mode changes in a picture: the offset (the lattice cell shown at the place of
/// cell (0, 0)) and the residue picked out (-1 for none).
struct Explored {
    int dx = 0, dy = 0;
    int picked = -1;
};

/// A colour at a quarter of its strength over white: (3 * 255 + c) / 4 for each channel.
std::uint32_t faded(std::uint32_t colour);

/// trisum_picture as explore mode shows it: the places painted stay those of the layout, each
/// showing the lattice cell (cx + dx, cy + dy) (picture 1: painted where that cell's sum is
/// odd); the diamond and the square about the corner of lattice cell (0, 0); the cells of every
/// residue but the picked one faded.
Frame trisum_picture(int picture, const Palette& palette, const Layout& layout,
                     const Explored& explored);

// ---- trigrid_view ------------------------------------------------------------------------

constexpr int grid_cells = 191;  // cells along each side, also the modulus, by default

/// (T(i) + T(j)) mod M.
int grid_residue(int i, int j, int modulus = grid_cells);

/// The grey of level 0 ... 255, as 0xRRGGBB.
std::uint32_t grey(int level);

/// Both grids have M x M cells of C x C pixels (C = 2 unless given), cell (i, j) at
/// (origin + Ci, origin + Cj); the grey grid at (10, 10) shows residue k as
/// grey(k * 255 / (M - 1)), the parity grid at (MC + 20, 10), (402, 10) for 191, shows odd k
/// white and even k black; both clipped to a width x height frame.
Frame trigrid_first(int modulus = grid_cells, int cell = 2,  // the grey grid alone
                    int width = frame_width, int height = frame_height);
Frame trigrid_final(int modulus = grid_cells, int cell = 2,  // both grids
                    int width = frame_width, int height = frame_height);

/// trigrid_final with the grey grid's corner at (left, top) (the parity grid at
/// (left + MC + 10, top)) and the cells of every residue but `picked` faded (none for -1).
Frame trigrid_explored(int modulus, int cell, int width, int height, int left, int top, int picked);

// ---- Offscreen surfaces ------------------------------------------------------------------

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

/// A 32-bit software surface with masks 0xFF0000, 0xFF00, 0xFF, so that a mapped colour is
/// its 0xRRGGBB value; null (with SDL_GetError set) if SDL could not make it.
Surface make_surface(int width = frame_width, int height = frame_height);

/// A w x h 32-bit surface (masks as make_surface) over a buffer of its own, with rows padded
/// to 4 * w + 12 bytes and guard bytes before the first row and after the last, so that a store
/// that misses its pixel, off the surface or into the padding, shows in `bytes`.
struct GuardedSurface {
    static constexpr std::uint8_t guard_byte = 0xA5;  // every byte that is not a pixel
    static constexpr int guard = 32;                  // bytes before and after the rows

    int w = 0, h = 0, pitch = 0;
    std::vector<std::uint8_t> bytes;
    Surface surface;  // null (with SDL_GetError set) if SDL could not make it

    /// Where pixel (x, y) begins in `bytes`.
    int offset(int x, int y) const { return guard + y * pitch + 4 * x; }

    /// The pixel-by-pixel rule, on a copy of `bytes`: stores `value` at (x, y) when
    /// 0 <= x < w and 0 <= y < h, and writes nothing otherwise.
    void put(std::vector<std::uint8_t>& copy, int x, int y, std::uint32_t value) const;

    /// Success when `bytes` equals `expected`; otherwise one failure naming the first byte that
    /// differs (a pixel, or padding or a guard) and how many bytes differ.
    ::testing::AssertionResult matches(const std::vector<std::uint8_t>& expected) const;
};

/// A GuardedSurface whose pixels all hold `value`.
GuardedSurface make_guarded_surface(int w, int h, std::uint32_t value);

/// Pixel (x, y) of a 32-bit surface read straight from memory, rows by pitch (no canvas call).
std::uint32_t read_pixel(const SDL_Surface* s, int x, int y);

/// Stores `value` in every pixel of a 32-bit surface, straight to memory.
void fill(SDL_Surface* s, std::uint32_t value);

/// Pixels of `s` that hold `value`; `others` counts those holding neither it nor `background`.
PointSet pixels_with(const SDL_Surface* s, std::uint32_t value, std::uint32_t background,
                     int* others);

/// The whole of a surface with make_surface()'s format, every 32-bit value as stored (so a stray
/// high byte still differs from any 0xRRGGBB); an empty frame for a surface of another format.
Frame frame_of(const SDL_Surface* s);

/// What `paint` did to a surface of expected's width and `below` rows more than its height,
/// first filled with a marker: the pixels of the top that differ from `expected`, and those
/// below that it changed (both 0 when it painted exactly the picture area; a failure, and -1
/// for both, when SDL could not make the surface).
struct AreaPaint {
    int differing = 0, touched = 0;
};
AreaPaint paint_into_area(const std::function<void(SDL_Surface*)>& paint, const Frame& expected,
                          int below);

/// The 8-bit RGB PNG file at `path`, read with libpng; an empty frame, with the reason in
/// `error`, for a file that cannot be read or has another format (alpha, grey, a palette, 16
/// bits).
Frame read_png(const std::string& path, std::string& error);

/// `frame` as the 8-bit RGB PNG file that libpng writes with all its defaults (its compression
/// and row filters, no chunk beyond the image's own): the bytes of a plain writer.
std::string png_bytes(const Frame& frame);

// ---- Comparison --------------------------------------------------------------------------

/// Writes `frame` as a binary PPM in $TMPDIR (else /tmp), named after the running test and
/// `name` ("Suite.Case-name.ppm"); returns the path.
std::string save_frame(const Frame& frame, const std::string& name);

/// Success when the frames are equal; otherwise one failure that gives the first difference
/// and the count, with the actual frame, the expected one and a difference image saved as
/// `name`-actual, -expected and -diff for a look.
::testing::AssertionResult frames_equal(const Frame& actual, const Frame& expected,
                                        const std::string& name);

}  // namespace pictures
