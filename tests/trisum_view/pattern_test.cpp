// trisum_view's two pictures and its palette on an offscreen 800 x 600 surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "canvas.h"
#include "desktop.h"
#include "pattern.h"
#include "pictures.h"

using namespace trisum;  // the viewer under test

namespace {

using pictures::Point;
using pictures::PointSet;

constexpr int width = pictures::frame_width, height = pictures::frame_height;

// A palette of `modulus` distinct colours, none of them white or black.
pictures::Palette distinct_colours(int modulus) {
    pictures::Palette p(modulus);
    for (int k = 0; k < modulus; ++k)
        p[k] = static_cast<Uint32>((10 * k + 5) % 250) << 16 |
               static_cast<Uint32>(240 - k % 230) << 8 | static_cast<Uint32>(77 + k / 230);
    return p;
}

// The colours a picture is painted with, the palette's from `palette`.
LatticeColours colours_of(const pictures::Palette& palette) {
    LatticeColours c{};
    c.white = pictures::white;
    c.black = pictures::black;
    for (std::size_t k = 0; k < palette.size(); ++k) c.cells[k] = palette[k];
    return c;
}

// The picture the tables and the models number `n`.
Picture picture_numbered(int n) { return n == 1 ? Picture::turned : Picture::upright; }

// The window's pictures at the defaults: 800 x 600, cells of 7, mod 25.
Lattice window_lattice(int picture, const LatticeColours* colours) {
    return lattice_for(width, height, picture_numbered(picture), default_modulus, default_cell_size,
                       colours);
}

class Pictures : public ::testing::Test {
protected:
    pictures::Surface surface = pictures::make_surface();
    Uint32 test_white = pictures::white, test_black = pictures::black;
    pictures::Palette colours = distinct_colours(default_modulus);
    LatticeColours lattice_colours = colours_of(colours);

    void SetUp() override {
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        SDL_FillRect(surface.get(), nullptr, test_white);
    }

    void paint_picture_1() {
        paint_lattice(rows_of(surface.get()), window_lattice(1, &lattice_colours));
    }
    void paint_picture_2() {
        paint_lattice(rows_of(surface.get()), window_lattice(2, &lattice_colours));
    }

    Uint32 at(int x, int y) const { return pictures::read_pixel(surface.get(), x, y); }

    // The whole surface against a computed picture; a mismatch saves it for a look.
    ::testing::AssertionResult shows(const pictures::Frame& expected, const char* name) const {
        return pictures::frames_equal(pictures::frame_of(surface.get()), expected, name);
    }

    int count(Uint32 value, int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) n += at(x, y) == value;
        return n;
    }
};

struct CellColour {
    int picture;
    int cx, cy;
    int index;  // -1: stays white
};

const CellColour cell_colours[] = {
    {1, 1, 0, 0},     {1, 0, 1, 0},    {1, 2, 1, 1},     {1, 1, 2, 1},
    {1, 10, 3, 2},    // 27
    {1, 24, 1, 19},   // 144
    {1, 25, 0, 6},    // 156
    {1, 49, 38, 11},  // 961, the largest before reduction
    {1, 0, 0, -1},    {1, 1, 1, -1},   {1, 2, 0, -1},    {1, -10, -3, 2},
    {1, -49, 38, 11},                                                     // mirrored
    {2, 0, 0, 0},     {2, 1, 1, 2},    {2, 4, 3, 16},    {2, 12, 12, 6},  // 156
    {2, 24, 0, 0},                                                        // 300
    {2, 49, 39, 5},                                                       // 2005, the largest
    {2, 6, 3, 2},  // T(6) + T(3) = 27, as picture 1's cell (10, 3)
    {2, -1, -1, 0},   {2, -50, 39, 5}, {2, -50, -40, 5},
};

TEST_F(Pictures, CellsCarryTheirPaletteIndex) {
    paint_picture_1();
    for (int picture = 1; picture <= 2; ++picture) {
        if (picture == 2) paint_picture_2();
        const PointSet& frame = picture == 1 ? pictures::diamond() : pictures::square();
        for (const CellColour& c : cell_colours) {
            if (c.picture != picture) continue;
            SCOPED_TRACE(testing::Message()
                         << "picture " << picture << " cell (" << c.cx << "," << c.cy << ")");
            if (c.index >= 0) {
                EXPECT_EQ(picture == 1 ? pictures::picture1_index(c.cx, c.cy)
                                       : pictures::picture2_index(c.cx, c.cy),
                          c.index)
                    << "the computed pictures disagree with the table";
            }
            const Uint32 colour = c.index < 0 ? test_white : colours[c.index];
            const int left = 400 + 7 * c.cx, bottom = 300 - 7 * c.cy;
            for (int x = left; x < left + 7; ++x)
                for (int y = bottom - 6; y <= bottom; ++y)
                    EXPECT_EQ(at(x, y), frame.count({x, y}) ? test_black : colour) << x << "," << y;
        }
    }
}

struct CellBox {
    int cx, cy;
    int left, right, top, bottom;
};

const CellBox cell_boxes[] = {
    {0, 0, 400, 406, 294, 300}, {-1, 0, 393, 399, 294, 300},  {0, -1, 400, 406, 301, 307},
    {49, 39, 743, 749, 21, 27}, {-50, -40, 50, 56, 574, 580},
};

TEST_F(Pictures, PlotCellCoversItsSevenBySevenBlock) {
    constexpr Uint32 mark = 0x00ABCDEF;
    for (const CellBox& c : cell_boxes) {
        SCOPED_TRACE(testing::Message() << "cell (" << c.cx << "," << c.cy << ")");
        SDL_FillRect(surface.get(), nullptr, test_white);
        plot_cell(rows_of(surface.get()), window_lattice(1, &lattice_colours), c.cx, c.cy, mark);
        int others = 0;
        PointSet expected;
        for (int y = c.top; y <= c.bottom; ++y)
            for (int x = c.left; x <= c.right; ++x) {
                expected.emplace(x, y);
                EXPECT_EQ(pictures::cell_at(x, y), Point(c.cx, c.cy)) << "pixel " << x << "," << y;
            }
        EXPECT_EQ(pictures::pixels_with(surface.get(), mark, test_white, &others), expected);
        EXPECT_EQ(others, 0);
    }
}

TEST_F(Pictures, PictureOneIsACheckerboardWithADiamond) {
    paint_picture_1();
    int painted_cells = 0;
    for (int cy = -40; cy <= 39; ++cy) {
        for (int cx = -50; cx <= 49; ++cx) {
            bool coloured = false;
            for (int i = 0; i < 7; ++i)
                for (int j = 0; j < 7; ++j) {
                    const Uint32 v = at(400 + 7 * cx + i, 300 - 7 * cy - j);
                    coloured = coloured || (v != test_white && v != test_black);
                }
            painted_cells += coloured;
        }
    }
    EXPECT_EQ(painted_cells, 3910);
    EXPECT_EQ(pictures::diamond().size(), 700u);
    EXPECT_EQ(count(test_black, 0, 0, width - 1, height - 1), 700) << "the diamond";
    EXPECT_EQ(count(test_white, 0, 0, width - 1, height - 1) - count(test_white, 57, 21, 749, 573),
              width * height - (749 - 57 + 1) * (573 - 21 + 1))
        << "painting outside x 57...749, y 21...573";
    EXPECT_TRUE(shows(pictures::trisum_picture1(colours), "trisum_picture_1"));
}

TEST_F(Pictures, PictureTwoCoversPictureOneWithASquare) {
    paint_picture_1();
    paint_picture_2();
    const int covered = (749 - 50 + 1) * (580 - 21 + 1);
    EXPECT_EQ(count(test_white, 50, 21, 749, 580), 0) << "a gap in the cells";
    EXPECT_EQ(count(test_white, 0, 0, width - 1, height - 1), width * height - covered)
        << "the margin is not all white";
    EXPECT_EQ(pictures::square().size(), 696u);
    EXPECT_EQ(count(test_black, 0, 0, width - 1, height - 1), 696) << "the square";
    EXPECT_TRUE(shows(pictures::trisum_picture2(colours), "trisum_picture_2"));
}

// After a real page flip the page to paint picture 2 in holds an older picture (here: none of
// ours); starting it again from white and picture 1 gives the same frame as painting over.
TEST_F(Pictures, PageFlippedPageStillEndsAsPictureTwo) {
    paint_picture_1();
    screen = surface.get();
    SDL_FillRect(screen, nullptr, 0x123456);
    repaint_page(test_white, [&](const PixelRows& rows) {
        paint_lattice(rows, window_lattice(1, &lattice_colours));
    });
    screen = nullptr;
    paint_picture_2();
    EXPECT_TRUE(shows(pictures::trisum_picture2(colours), "trisum_page_flipped_picture_2"));
}

// plot_cell at the surface's edges against the rule for each pixel on its own: a pixel is
// written when it lies on the surface, and nothing else changes, padding and guards included.
// Cell (cx, cy) covers x 400 + 7cx ... 406 + 7cx and y 294 - 7cy ... 300 - 7cy; as 294 is a
// multiple of 7, no cell crosses the top edge.
struct EdgeCell {
    const char* what;
    int w, h;
    int cx, cy;
    int pixels_on;  // how many of its 49 pixels lie on the surface
};

const EdgeCell edge_cells[] = {
    {"inside", 800, 600, 0, 0, 49},
    {"last one inside on the left", 800, 600, -57, 0, 49},
    {"one column on the left edge", 800, 600, -58, 0, 7},
    {"wholly left of the surface", 800, 600, -59, 0, 0},
    {"last one inside on the right", 800, 600, 56, 0, 49},
    {"one column on the right edge", 800, 600, 57, 0, 7},
    {"wholly right of the surface", 800, 600, 58, 0, 0},
    {"top row at the top edge", 800, 600, 0, 42, 49},
    {"wholly above the surface", 800, 600, 0, 43, 0},
    {"five rows over the bottom edge", 800, 600, 0, -43, 35},
    {"wholly below the surface", 800, 600, 0, -44, 0},
    {"bottom-right corner", 800, 600, 57, -43, 5},
    {"top-left corner", 800, 600, -58, 42, 7},
    {"over the right and bottom edges", 403, 297, 0, 0, 9},
    {"over the right edge", 403, 297, 0, 1, 21},
    {"over the bottom edge", 403, 297, -1, 0, 21},
    {"right of a small surface", 403, 297, 1, 0, 0},
    {"below a small surface", 403, 297, 0, -1, 0},
    {"six columns of a 7 x 7 surface", 7, 7, -57, 42, 42},
    {"one column of a 7 x 7 surface", 7, 7, -58, 42, 7},
    {"below a 7 x 7 surface", 7, 7, -57, 41, 0},
    {"the one pixel of a 1 x 1 surface", 1, 1, -58, 42, 1},
    {"beside a 1 x 1 surface", 1, 1, -57, 42, 0},
};

TEST(Cell, AtTheEdgesWritesJustItsPixelsOnTheSurface) {
    constexpr Uint32 background = 0x00C0FFEE, mark = 0x00ABCDEF;
    for (const EdgeCell& c : edge_cells) {
        SCOPED_TRACE(testing::Message() << c.what << ": cell (" << c.cx << ", " << c.cy << ") on "
                                        << c.w << " x " << c.h);
        pictures::GuardedSurface g = pictures::make_guarded_surface(c.w, c.h, background);
        ASSERT_NE(g.surface, nullptr) << SDL_GetError();
        std::vector<Uint8> expected = g.bytes;
        int on = 0;
        for (int i = 0; i < 7; ++i)
            for (int j = 0; j < 7; ++j) {
                const int x = 400 + 7 * c.cx + i, y = 300 - 7 * c.cy - j;
                g.put(expected, x, y, mark);
                on += x >= 0 && x < c.w && y >= 0 && y < c.h;
            }
        ASSERT_EQ(on, c.pixels_on) << "the table's count";

        const LatticeColours none{};
        plot_cell(rows_of(g.surface.get()), window_lattice(1, &none), c.cx, c.cy, mark);
        EXPECT_TRUE(g.matches(expected));
    }
}

// Both pictures on surfaces that hold them exactly, that are one column or row short of them,
// that cut through them, or that are larger than the window: each shows the window's picture
// clipped to its size, on white beyond the window, and writes nothing off its pixels.
struct ClippedPicture {
    int picture;
    int w, h;
    const char* what;
};

const ClippedPicture clipped_pictures[] = {
    {1, 750, 574, "holds picture 1 (x 57 ... 749, y 21 ... 573) exactly"},
    {1, 749, 574, "one column short on the right"},
    {1, 750, 573, "one row short at the bottom"},
    {1, 420, 310, "cuts through cells on both axes"},
    {1, 900, 700, "larger than the window"},
    {2, 750, 581, "holds picture 2 (x 50 ... 749, y 21 ... 580) exactly"},
    {2, 749, 581, "one column short on the right"},
    {2, 750, 580, "one row short at the bottom"},
    {2, 53, 25, "a corner of it only"},
    {2, 900, 700, "larger than the window"},
};

TEST_F(Pictures, OnOtherSurfacesShowTheWindowsPictureClipped) {
    const pictures::Frame window[] = {pictures::trisum_picture1(colours),
                                      pictures::trisum_picture2(colours)};
    for (const ClippedPicture& c : clipped_pictures) {
        SCOPED_TRACE(testing::Message()
                     << "picture " << c.picture << " on " << c.w << " x " << c.h << ": " << c.what);
        pictures::GuardedSurface g = pictures::make_guarded_surface(c.w, c.h, test_white);
        ASSERT_NE(g.surface, nullptr) << SDL_GetError();
        std::vector<Uint8> expected = g.bytes;
        const pictures::Frame& frame = window[c.picture - 1];
        for (int y = 0; y < std::min(c.h, height); ++y)
            for (int x = 0; x < std::min(c.w, width); ++x) g.put(expected, x, y, frame.at(x, y));

        paint_lattice(rows_of(g.surface.get()), window_lattice(c.picture, &lattice_colours));
        EXPECT_TRUE(g.matches(expected));
    }
}

TEST(Palette, FollowsTheSeededDrawsBlueGreenRed) {
    pictures::Surface surface = pictures::make_surface(8, 8);
    for (unsigned seed : {1u, 12345u, 1700000000u}) {
        for (int modulus : {2, default_modulus, max_modulus}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", mod " << modulus);
            const LatticeColours c =
                make_colours(surface->format, PaletteKind::random, seed, modulus);
            std::srand(seed);
            for (int k = 0; k < modulus; ++k) {
                const int blue = std::rand() % 250, green = std::rand() % 250,
                          red = std::rand() % 250;
                EXPECT_EQ(c.cells[k], static_cast<Uint32>(red << 16 | green << 8 | blue))
                    << "entry " << k;
            }
            EXPECT_EQ(c.white, pictures::white);
            EXPECT_EQ(c.black, pictures::black);
        }
    }
}

// Pictures from their description against the model, beyond the window's defaults: cells of
// 1 and 3 pixels, the moduli at the ends of the range, other surface sizes (a resized window).
struct Described {
    int picture, modulus, cell, w, h;
};

std::string name_of(const Described& d) {
    return "picture" + std::to_string(d.picture) + "_mod" + std::to_string(d.modulus) + "_cell" +
           std::to_string(d.cell) + "_" + std::to_string(d.w) + "x" + std::to_string(d.h);
}

class DescribedPicture : public ::testing::TestWithParam<Described> {};

TEST_P(DescribedPicture, MatchesTheModel) {
    const Described d = GetParam();
    pictures::Surface surface = pictures::make_surface(d.w, d.h);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    pictures::fill(surface.get(), 0x123456);  // the painting must cover it with white
    const pictures::Palette palette = distinct_colours(d.modulus);
    const LatticeColours colours = colours_of(palette);
    paint_shown_lattice(rows_of(surface.get()), lattice_for(d.w, d.h, picture_numbered(d.picture),
                                                            d.modulus, d.cell, &colours));
    EXPECT_TRUE(pictures::frames_equal(
        pictures::frame_of(surface.get()),
        pictures::trisum_picture(d.picture, palette, {d.cell, d.w, d.h}), name_of(d)));
}

INSTANTIATE_TEST_SUITE_P(
    Cells, DescribedPicture,
    ::testing::Values(Described{1, 25, 7, 800, 600}, Described{2, 25, 7, 800, 600},
                      Described{1, 25, 1, 800, 600}, Described{2, 25, 1, 800, 600},
                      Described{1, 7, 3, 800, 600}, Described{2, 7, 3, 800, 600},
                      Described{1, 2, 3, 800, 600}, Described{2, 2, 1, 800, 600},
                      Described{1, 250, 7, 800, 600}, Described{2, 250, 3, 800, 600},
                      Described{2, 25, 60, 800,
                                600},  // the largest cells: the square leaves the lattice
                      Described{1, 25, 60, 800, 600},  // ... and the diamond the window
                      Described{2, 7, 7, 1000, 700}, Described{1, 7, 7, 1001, 701},
                      Described{2, 25, 7, 90, 30}),  // too small for a single cell
    [](const ::testing::TestParamInfo<Described>& info) { return name_of(info.param); });

// Picture 2 at the defaults covers picture 1 wholly, so the shown picture is picture 2 alone.
TEST(DescribedPicture, ShownPictureTwoAtTheDefaultsIsPictureTwoAlone) {
    const pictures::Palette palette = distinct_colours(default_modulus);
    EXPECT_TRUE(pictures::frames_equal(pictures::trisum_picture(2, palette, {}),
                                       pictures::trisum_picture2(palette), "model"));
}

// The cyclic palette against its definition, checked the other way round: each 8-bit colour,
// taken back through linear sRGB and OKLab, lies within rounding of OKLCH (0.75, 0.12, 360 k / M).
struct OkLab {
    double l, a, b;
};

OkLab oklab_of(const Rgb& c) {
    const auto linear = [](Uint8 v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

TEST(CyclicPalette, ColoursLieOnTheirHueCircle) {
    const double pi = std::acos(-1.0);
    for (int modulus : {2, 7, 25, 37, 250}) {
        for (int k = 0; k < modulus; ++k) {
            SCOPED_TRACE(testing::Message() << "mod " << modulus << ", residue " << k);
            const OkLab lab = oklab_of(cyclic_colour(k, modulus));
            const double hue = 2 * pi * k / modulus;
            // Half a level of 255 moves OKLab by well under 0.004 at this lightness.
            EXPECT_NEAR(lab.l, 0.75, 0.004);
            EXPECT_NEAR(lab.a, 0.12 * std::cos(hue), 0.004);
            EXPECT_NEAR(lab.b, 0.12 * std::sin(hue), 0.004);
        }
    }
}

TEST(CyclicPalette, EveryTwoResiduesOfTwentyFiveStandApart) {
    double closest_rgb = 1e9, closest_neighbours = 1e9;
    for (int i = 0; i < 25; ++i) {
        const Rgb a = cyclic_colour(i, 25);
        for (int j = i + 1; j < 25; ++j) {
            const Rgb b = cyclic_colour(j, 25);
            const double d = std::hypot(a.r - b.r, a.g - b.g, a.b - b.b);
            closest_rgb = std::min(closest_rgb, d);
        }
        const OkLab p = oklab_of(a), q = oklab_of(cyclic_colour((i + 1) % 25, 25));
        closest_neighbours =
            std::min(closest_neighbours, std::hypot(p.l - q.l, p.a - q.a, p.b - q.b));
    }
    EXPECT_GT(closest_rgb, 16.0) << "two residues' colours nearly the same";
    // Neighbours differ by 2 * 0.12 * sin(pi / 25) = 0.0301 in OKLab, above one just-noticeable
    // difference (0.02).
    EXPECT_GT(closest_neighbours, 0.02);
}

TEST(CyclicPalette, IsMappedByMakeColours) {
    pictures::Surface surface = pictures::make_surface(8, 8);
    const LatticeColours c = make_colours(surface->format, PaletteKind::cyclic, 42, 7);
    for (int k = 0; k < 7; ++k) {
        const Rgb rgb = cyclic_colour(k, 7);
        EXPECT_EQ(c.cells[k], static_cast<Uint32>(rgb.r << 16 | rgb.g << 8 | rgb.b)) << k;
    }
}

// The cell under a pixel and what it holds, against the closed formulas.
TEST(CellUnder, NamesTheCellItsValueAndResidue) {
    struct Case {
        int picture, modulus, cell, x, y;
        int cx, cy;
        bool painted;
        long long value;
    };
    const Case cases[] = {
        {2, 25, 7, 400, 300, 0, 0, true, 0},    // the centre's bottom-left cell
        {2, 25, 7, 399, 301, -1, -1, true, 0},  // T(-1) = T(0)
        {2, 25, 7, 749, 21, 49, 39, true, 1225 + 780},
        {2, 25, 7, 750, 21, 50, 39, false, 0},  // just right of the lattice
        {2, 25, 7, 50, 580, -50, -40, true, 1225 + 780},
        {1, 25, 7, 470, 279, 10, 3, true, 27},  // (100 + 9 - 1) / 4
        {1, 25, 7, 400, 300, 0, 0, false, 0},   // even sum: white
        {1, 7, 3, 403, 300, 1, 0, true, 0},
        {2, 7, 1, 405, 296, 5, 4, true, 15 + 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "picture " << c.picture << " at (" << c.x << ", " << c.y
                                        << "), cell " << c.cell);
        const CellReading r = cell_under(
            lattice_for(width, height, picture_numbered(c.picture), c.modulus, c.cell, nullptr),
            c.x, c.y);
        EXPECT_EQ(r.cx, c.cx);
        EXPECT_EQ(r.cy, c.cy);
        EXPECT_EQ(r.painted, c.painted);
        if (!c.painted) continue;
        EXPECT_EQ(r.value, c.value);
        EXPECT_EQ(r.residue, c.value % c.modulus);
        EXPECT_EQ(pictures::cell_at(c.x, c.y, {c.cell, width, height}), Point(c.cx, c.cy));
    }
}

// The largest cell size whose lattice holds a whole period (M for odd M, 2M for even) across
// and down: 2 floor((400 - 50) / C) >= P and 2 floor((300 - 20) / C) >= P at 800 x 600.
TEST(PeriodCellSize, IsTheLargestThatHoldsAPeriod) {
    for (int modulus : {2, 7, 24, 25, 97, 250}) {
        const int period = modulus % 2 ? modulus : 2 * modulus;
        int expected = 1;
        for (int c = 1; c <= max_cell_size; ++c)
            if (2 * (350 / c) >= period && 2 * (280 / c) >= period) expected = c;
        EXPECT_EQ(period_cell_size(width, height, Picture::upright, modulus), expected)
            << "mod " << modulus;
    }
    // Mod 25 at cells of 21: 26 rows of cells hold the period of 25; at 22 only 24 do.
    EXPECT_EQ(period_cell_size(width, height, Picture::upright, 25), 21);
}

}  // namespace
