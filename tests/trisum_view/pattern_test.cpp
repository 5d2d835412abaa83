// trisum_view's two pictures and its palette on an offscreen 800 x 600 surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "canvas.h"
#include "pattern.h"
#include "raster.h"

namespace {

using raster::Point;
using raster::PointSet;

constexpr int width = 800, height = 600;

int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
std::string hex(Uint32 v) {
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", v);
    return text;
}
int triangular(int n) { return n * (n + 1) / 2; }  // T(-n - 1) = T(n) for every integer n

// The lattice cell holding screen pixel (x, y).
int cell_x(int x) { return floor_div(x - 400, 7); }
int cell_y(int y) { return floor_div(300 - y, 7); }

PointSet union_of_lines(std::initializer_list<std::vector<int>> lines) {
    PointSet set;
    for (const std::vector<int>& l : lines)
        for (const Point& p : raster::line_points(l[0], l[1], l[2], l[3])) set.insert(p);
    return set;
}

const PointSet diamond = union_of_lines(
    {{575, 300, 400, 125}, {225, 300, 400, 125}, {575, 300, 400, 475}, {225, 300, 400, 475}});
const PointSet square = union_of_lines(
    {{313, 213, 487, 213}, {313, 387, 487, 387}, {313, 213, 313, 387}, {487, 387, 487, 213}});

using Frame = std::vector<Uint32>;  // width * height pixels, row by row

class Pictures : public ::testing::Test {
protected:
    raster::Surface surface = raster::make_surface(width, height);
    Uint32 test_white = 0, test_black = 0;
    Uint32 colours[colour_count] = {};

    void SetUp() override {
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        screen = surface.get();
        map_colours();
        test_white = SDL_MapRGB(screen->format, 255, 255, 255);
        test_black = SDL_MapRGB(screen->format, 0, 0, 0);
        // 25 distinct colours, none white or black.
        for (int k = 0; k < colour_count; ++k) {
            colours[k] = SDL_MapRGB(screen->format, static_cast<Uint8>(10 * k + 5),
                                    static_cast<Uint8>(240 - 9 * k), static_cast<Uint8>(77));
            palette[k] = colours[k];
        }
        SDL_FillRect(screen, nullptr, test_white);
    }
    void TearDown() override { screen = nullptr; }

    Uint32 at(int x, int y) const { return raster::read_pixel(surface.get(), x, y); }

    Frame expected_picture_1() const {
        Frame f(width * height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int cx = cell_x(x), cy = cell_y(y);
                const bool painted = std::abs(cx) <= 49 && std::abs(cy) <= 39 && (cx + cy) % 2 != 0;
                f[y * width + x] = painted ? colours[(cx * cx + cy * cy - 1) / 4 % 25] : test_white;
            }
        }
        for (const Point& p : diamond) f[p.second * width + p.first] = test_black;
        return f;
    }

    Frame expected_picture_2() const {
        Frame f = expected_picture_1();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int cx = cell_x(x), cy = cell_y(y);
                if (cx >= -50 && cx <= 49 && cy >= -40 && cy <= 39)
                    f[y * width + x] = colours[(triangular(cx) + triangular(cy)) % 25];
            }
        }
        for (const Point& p : square) f[p.second * width + p.first] = test_black;
        return f;
    }

    // On a mismatch the actual frame is saved for a look.
    void expect_frame(const Frame& expected, const char* name) {
        int mismatches = 0;
        std::string first;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (at(x, y) == expected[y * width + x]) continue;
                if (mismatches++ == 0)
                    first = "(" + std::to_string(x) + "," + std::to_string(y) + ") holds " +
                            hex(at(x, y)) + ", expected " + hex(expected[y * width + x]);
            }
        }
        if (mismatches == 0) return;
        const std::string path = testing::TempDir() + name + ".bmp";
        SDL_SaveBMP(surface.get(), path.c_str());
        ADD_FAILURE() << mismatches << " pixels differ, first " << first << "; actual frame saved to "
                      << path;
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
        const PointSet& frame = picture == 1 ? diamond : square;
        for (const CellColour& c : cell_colours) {
            if (c.picture != picture) continue;
            SCOPED_TRACE(testing::Message() << "picture " << picture << " cell (" << c.cx << ","
                                            << c.cy << ")");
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
            for (int x = c.left; x <= c.right; ++x) expected.emplace(x, y);
        EXPECT_EQ(raster::pixels_with(screen, mark, test_white, &others), expected);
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
    EXPECT_EQ(diamond.size(), 700u);
    EXPECT_EQ(count(test_black, 0, 0, width - 1, height - 1), 700) << "the diamond";
    EXPECT_EQ(count(test_white, 0, 0, width - 1, height - 1) -
                  count(test_white, 57, 21, 749, 573),
              width * height - (749 - 57 + 1) * (573 - 21 + 1))
        << "painting outside x 57...749, y 21...573";
    expect_frame(expected_picture_1(), "trisum_picture_1");
}

TEST_F(Pictures, PictureTwoCoversPictureOneWithASquare) {
    paint_picture_1();
    paint_picture_2();
    const int covered = (749 - 50 + 1) * (580 - 21 + 1);
    EXPECT_EQ(count(test_white, 50, 21, 749, 580), 0) << "a gap in the cells";
    EXPECT_EQ(count(test_white, 0, 0, width - 1, height - 1), width * height - covered)
        << "the margin is not all white";
    EXPECT_EQ(square.size(), 696u);
    EXPECT_EQ(count(test_black, 0, 0, width - 1, height - 1), 696) << "the square";
    expect_frame(expected_picture_2(), "trisum_picture_2");
}

TEST(Palette, FollowsTheSeededDrawsBlueGreenRed) {
    raster::Surface surface = raster::make_surface(8, 8);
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
