// The residue grid viewer's pictures, painted on an offscreen 800 x 600 surface and compared
// with frames computed from the closed formula k = (i(i + 1)/2 + j(j + 1)/2) mod 191.
#include "canvas.h"
#include "grid.h"
#include "process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int width = 800;
constexpr int height = 600;
constexpr Uint32 white = 0xffffff;
constexpr Uint32 black = 0x000000;

Uint32 grey(int g) { return Uint32(g) << 16 | Uint32(g) << 8 | Uint32(g); }

int residue(int i, int j) { return (i * (i + 1) / 2 + j * (j + 1) / 2) % 191; }

// One 0xRRGGBB value per pixel, row by row.
using Frame = std::vector<Uint32>;

void paint_cell(Frame& frame, int origin_x, int origin_y, int i, int j, Uint32 value) {
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
            frame[(origin_y + 2 * j + dy) * width + origin_x + 2 * i + dx] = value;
}

Frame expected_frame(bool with_parity_grid) {
    Frame frame(width * height, white);
    for (int i = 0; i <= 190; ++i)
        for (int j = 0; j <= 190; ++j) {
            const int k = residue(i, j);
            paint_cell(frame, 10, 10, i, j, grey(k * 255 / 190));
            if (with_parity_grid) paint_cell(frame, 402, 10, i, j, k % 2 ? white : black);
        }
    return frame;
}

class GridPicture : public testing::Test {
protected:
    void SetUp() override {
        screen = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0xff0000, 0x00ff00,
                                      0x0000ff, 0);
        ASSERT_NE(screen, nullptr) << SDL_GetError();
        // Something that is neither white nor any grey, so unpainted pixels show.
        SDL_FillRect(screen, nullptr, 0x123456);
    }
    void TearDown() override {
        SDL_FreeSurface(screen);
        screen = nullptr;
    }

    // Compares every pixel; on a mismatch saves the frame and names the first difference.
    void expect_frame(const Frame& expected, const char* name) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Uint32 got = get_pixel(x, y);
                const Uint32 want = expected[y * width + x];
                if (got == want) continue;
                const char* dir = std::getenv("TMPDIR");
                const std::string path = std::string(dir ? dir : "/tmp") + "/" + name + ".bmp";
                SDL_SaveBMP(screen, path.c_str());
                char text[128];
                std::snprintf(text, sizeof text, "first difference at (%d, %d): got 0x%06x, want 0x%06x",
                              x, y, unsigned(got), unsigned(want));
                ADD_FAILURE() << text << "; frame saved to " << path;
                return;
            }
    }

    void paint_both() {
        paint_first_picture(tri_residue);
        paint_second_picture(tri_residue, false);
    }

    int tri_residue[residue_modulus];
};

TEST_F(GridPicture, FirstFlipShowsGreyGridAloneOnWhite) {
    paint_first_picture(tri_residue);
    expect_frame(expected_frame(false), "trigrid_first_picture");
}

TEST_F(GridPicture, FinalFrameHoldsBackgroundAndBothGrids) {
    paint_both();
    expect_frame(expected_frame(true), "trigrid_final_picture");
}

// After a real page flip the buffer to draw in holds an older picture (here: none of ours).
TEST_F(GridPicture, PageFlippedBufferIsRepaintedWhole) {
    paint_first_picture(tri_residue);
    SDL_FillRect(screen, nullptr, 0x123456);
    paint_second_picture(tri_residue, true);
    expect_frame(expected_frame(true), "trigrid_page_flipped_picture");
}

TEST(GridPageFlip, OnlyDoubleBufferedHardwareSurfacesFlipPages) {
    struct Case {
        Uint32 flags;
        bool flips;
    };
    const Case cases[] = {
        {SDL_SWSURFACE, false},
        {SDL_HWSURFACE, false},
        {SDL_SWSURFACE | SDL_DOUBLEBUF, false},  // SDL gives no second buffer without hardware
        {SDL_HWSURFACE | SDL_DOUBLEBUF, true},
    };
    for (const Case& c : cases) {
        SDL_Surface surface{};
        surface.flags = c.flags;
        EXPECT_EQ(flips_pages(&surface), c.flips) << "flags 0x" << std::hex << c.flags;
    }
}

TEST_F(GridPicture, CellsShowTheResidueAndItsParity) {
    struct Case {
        int i, j;
        int grey_level;  // grid 1
        bool odd;        // grid 2: white where odd
    };
    const Case cases[] = {
        {0, 0, 0, false},         // k = 0
        {1, 0, 1, true},          // k = 1
        {0, 1, 1, true},          // k = 1
        {1, 1, 2, false},         // k = 2
        {2, 0, 4, true},          // k = 3: 765 / 190 = 4.03 truncates to 4
        {8, 17, 253, true},       // 36 + 153 = 189: 48195 / 190 = 253.66 truncates to 253
        {0, 19, 255, false},      // T(19) = 190: white in grid 1, even so black in grid 2
        {20, 0, 25, true},        // T(20) = 210 is even, but its residue 19 is odd
        {95, 95, 191, true},      // 2 * 4560 = 9120 = 47 * 191 + 143
        {95, 0, 224, true},       // 4560 = 23 * 191 + 167
        {190, 190, 0, false},     // 2 * 18145 = 190 * 191
    };
    paint_both();
    for (const Case& c : cases)
        for (int d = 0; d < 4; ++d) {
            const int dx = d / 2, dy = d % 2;
            EXPECT_EQ(get_pixel(10 + 2 * c.i + dx, 10 + 2 * c.j + dy), grey(c.grey_level))
                << "grid 1, cell (" << c.i << ", " << c.j << ")";
            EXPECT_EQ(get_pixel(402 + 2 * c.i + dx, 10 + 2 * c.j + dy), c.odd ? white : black)
                << "grid 2, cell (" << c.i << ", " << c.j << ")";
        }
}

TEST_F(GridPicture, CountsOfBlackAndWhiteCells) {
    paint_both();
    int grey_black = 0, grey_white = 0, parity_black = 0, parity_white = 0;
    for (int i = 0; i <= 190; ++i)
        for (int j = 0; j <= 190; ++j) {
            const Uint32 left = get_pixel(10 + 2 * i, 10 + 2 * j);
            const Uint32 right = get_pixel(402 + 2 * i, 10 + 2 * j);
            grey_black += left == black;
            grey_white += left == white;
            parity_black += right == black;
            parity_white += right == white;
        }
    EXPECT_EQ(grey_black, 192);
    EXPECT_EQ(grey_white, 192);
    EXPECT_EQ(parity_white, 18049);
    EXPECT_EQ(parity_black, 18432);
}

TEST_F(GridPicture, MarginsAndGapStayWhite) {
    struct Point {
        int x, y;
    };
    const Point points[] = {
        {0, 0}, {9, 9},        // left and top margins
        {392, 200}, {401, 391}, // strip between the grids
        {784, 10},             // right margin
        {400, 392},            // below the grids
    };
    paint_both();
    for (const Point& p : points)
        EXPECT_EQ(get_pixel(p.x, p.y), white) << "(" << p.x << ", " << p.y << ")";
}

// Without a usable video driver the program says why on one line and ends with 1.
TEST(GridProgram, FailedVideoStartIsReportedOnStandardError) {
    support::RunOptions options;
    options.extra_env = {"SDL_VIDEODRIVER=no_such_driver"};
    const support::RunResult result = support::run_program(TRIGRID_VIEW_PATH, options);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("trigrid_view: SDL_Init failed: ", 0), 0u) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
}

}  // namespace
