// trisum_view's two pictures and its palette on an offscreen 800 x 600 surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "canvas.h"
#include "pattern.h"
#include "pictures.h"

namespace {

using pictures::Point;
using pictures::PointSet;

constexpr int width = pictures::frame_width, height = pictures::frame_height;

class Pictures : public ::testing::Test {
protected:
    pictures::Surface surface = pictures::make_surface();
    Uint32 test_white = 0, test_black = 0;
    pictures::Palette colours = pictures::Palette(colour_count);  // distinct, not white or black

    void SetUp() override {
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        screen = surface.get();
        map_colours();
        test_white = SDL_MapRGB(screen->format, 255, 255, 255);
        test_black = SDL_MapRGB(screen->format, 0, 0, 0);
        for (int k = 0; k < colour_count; ++k) {
            colours[k] = SDL_MapRGB(screen->format, static_cast<Uint8>(10 * k + 5),
                                    static_cast<Uint8>(240 - 9 * k), static_cast<Uint8>(77));
            palette[k] = colours[k];
        }
        SDL_FillRect(screen, nullptr, test_white);
    }
    void TearDown() override { screen = nullptr; }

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
    {1, 1, 0, 0},    {1, 0, 1, 0},   {1, 2, 1, 1},    {1, 1, 2, 1},
    {1, 10, 3, 2},   // 27
    {1, 24, 1, 19},  // 144
    {1, 25, 0, 6},   // 156
    {1, 49, 38, 11}, // 961, the largest before reduction
    {1, 0, 0, -1},   {1, 1, 1, -1},  {1, 2, 0, -1},
    {1, -10, -3, 2}, {1, -49, 38, 11},  // mirrored
    {2, 0, 0, 0},    {2, 1, 1, 2},   {2, 4, 3, 16},
    {2, 12, 12, 6},  // 156
    {2, 24, 0, 0},   // 300
    {2, 49, 39, 5},  // 2005, the largest
    {2, 6, 3, 2},    // T(6) + T(3) = 27, as picture 1's cell (10, 3)
    {2, -1, -1, 0},  {2, -50, 39, 5}, {2, -50, -40, 5},
};

TEST_F(Pictures, CellsCarryTheirPaletteIndex) {
    paint_picture_1();
    for (int picture = 1; picture <= 2; ++picture) {
        if (picture == 2) paint_picture_2();
        const PointSet& frame = picture == 1 ? pictures::diamond() : pictures::square();
        for (const CellColour& c : cell_colours) {
            if (c.picture != picture) continue;
            SCOPED_TRACE(testing::Message() << "picture " << picture << " cell (" << c.cx << ","
                                            << c.cy << ")");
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
    {0, 0, 400, 406, 294, 300},
    {-1, 0, 393, 399, 294, 300},
    {0, -1, 400, 406, 301, 307},
    {49, 39, 743, 749, 21, 27},
    {-50, -40, 50, 56, 574, 580},
};

TEST_F(Pictures, PlotCellCoversItsSevenBySevenBlock) {
    constexpr Uint32 mark = 0x00ABCDEF;
    for (const CellBox& c : cell_boxes) {
        SCOPED_TRACE(testing::Message() << "cell (" << c.cx << "," << c.cy << ")");
        SDL_FillRect(screen, nullptr, test_white);
        plot_cell(c.cx, c.cy, mark);
        int others = 0;
        PointSet expected;
        for (int y = c.top; y <= c.bottom; ++y)
            for (int x = c.left; x <= c.right; ++x) {
                expected.emplace(x, y);
                EXPECT_EQ(pictures::cell_at(x, y), Point(c.cx, c.cy)) << "pixel " << x << "," << y;
            }
        EXPECT_EQ(pictures::pixels_with(screen, mark, test_white, &others), expected);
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
    EXPECT_EQ(count(test_white, 0, 0, width - 1, height - 1) -
                  count(test_white, 57, 21, 749, 573),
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
    SDL_FillRect(screen, nullptr, 0x123456);
    repaint_page(test_white, paint_picture_1);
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

        screen = g.surface.get();
        plot_cell(c.cx, c.cy, mark);
        screen = nullptr;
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
        SCOPED_TRACE(testing::Message() << "picture " << c.picture << " on " << c.w << " x " << c.h
                                        << ": " << c.what);
        pictures::GuardedSurface g = pictures::make_guarded_surface(c.w, c.h, test_white);
        ASSERT_NE(g.surface, nullptr) << SDL_GetError();
        std::vector<Uint8> expected = g.bytes;
        const pictures::Frame& frame = window[c.picture - 1];
        for (int y = 0; y < std::min(c.h, height); ++y)
            for (int x = 0; x < std::min(c.w, width); ++x) g.put(expected, x, y, frame.at(x, y));

        screen = g.surface.get();
        c.picture == 1 ? paint_picture_1() : paint_picture_2();
        screen = surface.get();
        EXPECT_TRUE(g.matches(expected));
    }
}

TEST(Palette, FollowsTheSeededDrawsBlueGreenRed) {
    pictures::Surface surface = pictures::make_surface(8, 8);
    screen = surface.get();
    for (unsigned seed : {1u, 12345u, 1700000000u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        make_palette(seed);
        std::srand(seed);
        for (int k = 0; k < colour_count; ++k) {
            const int blue = std::rand() % 250, green = std::rand() % 250, red = std::rand() % 250;
            EXPECT_EQ(palette[k], SDL_MapRGB(screen->format, static_cast<Uint8>(red),
                                             static_cast<Uint8>(green), static_cast<Uint8>(blue)))
                << "entry " << k;
            Uint8 r, g, b;
            SDL_GetRGB(palette[k], screen->format, &r, &g, &b);
            EXPECT_LE(std::max({r, g, b}), 249);
        }
    }
    screen = nullptr;
}

}  // namespace
