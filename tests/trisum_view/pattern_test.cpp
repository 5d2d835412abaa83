// trisum_view's two pictures and its palette on an offscreen 800 x 600 surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "canvas.h"
#include "pattern.h"
#include "pictures.h"

namespace {

using pictures::Point;
using pictures::PointSet;

constexpr int width = pictures::frame_width, height = pictures::frame_height;
static_assert(colour_count == pictures::palette_size);

class Pictures : public ::testing::Test {
protected:
    pictures::Surface surface = pictures::make_surface();
    Uint32 test_white = 0, test_black = 0;
    pictures::Palette colours{};  // 25 distinct colours, none white or black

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
