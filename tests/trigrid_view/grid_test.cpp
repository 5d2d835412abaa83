// The residue grid viewer's pictures, painted on an offscreen 800 x 600 surface and compared
// with frames computed from the closed formula k = (i(i + 1)/2 + j(j + 1)/2) mod 191.
#include "canvas.h"
#include "grid.h"
#include "pictures.h"
#include "process.h"

#include <gtest/gtest.h>

namespace {

using pictures::black;
using pictures::grey;
using pictures::white;

class GridPicture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        screen = surface.get();
        // Something that is neither white nor any grey, so unpainted pixels show.
        SDL_FillRect(screen, nullptr, 0x123456);
    }
    void TearDown() override { screen = nullptr; }

    // The whole surface against a computed picture; a mismatch saves it for a look.
    ::testing::AssertionResult shows(const pictures::Frame& expected, const char* name) const {
        return pictures::frames_equal(pictures::frame_of(screen), expected, name);
    }

    // The two pictures as the program paints them, without the flips.
    void paint_first() {
        SDL_FillRect(screen, nullptr, white);
        build_tri_residue(tri_residue);
        build_grey_ramp();
        paint_grey_grid(tri_residue);
    }
    void paint_second() {
        use_black_and_white();
        paint_parity_grid(tri_residue);
    }
    void paint_both() {
        paint_first();
        paint_second();
    }

    pictures::Surface surface = pictures::make_surface();
    int tri_residue[residue_modulus];
};

TEST_F(GridPicture, FirstFlipShowsGreyGridAloneOnWhite) {
    paint_first();
    EXPECT_TRUE(shows(pictures::trigrid_first(), "trigrid_first_picture"));
}

TEST_F(GridPicture, FinalFrameHoldsBackgroundAndBothGrids) {
    paint_both();
    EXPECT_TRUE(shows(pictures::trigrid_final(), "trigrid_final_picture"));
}

// After a real page flip the buffer to draw in holds an older picture (here: none of ours).
TEST_F(GridPicture, PageFlippedBufferIsRepaintedWhole) {
    paint_first();
    SDL_FillRect(screen, nullptr, 0x123456);
    repaint_page(white, [&] { paint_grey_grid(tri_residue); });
    paint_second();
    EXPECT_TRUE(shows(pictures::trigrid_final(), "trigrid_page_flipped_picture"));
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
    for (const Case& c : cases) {
        const int k = pictures::grid_residue(c.i, c.j);
        EXPECT_EQ(k * 255 / 190, c.grey_level) << "the computed pictures disagree at (" << c.i
                                               << ", " << c.j << ")";
        EXPECT_EQ(k % 2 == 1, c.odd) << "the computed pictures disagree at (" << c.i << ", "
                                     << c.j << ")";
        for (int d = 0; d < 4; ++d) {
            const int dx = d / 2, dy = d % 2;
            EXPECT_EQ(get_pixel(10 + 2 * c.i + dx, 10 + 2 * c.j + dy), grey(c.grey_level))
                << "grid 1, cell (" << c.i << ", " << c.j << ")";
            EXPECT_EQ(get_pixel(402 + 2 * c.i + dx, 10 + 2 * c.j + dy), c.odd ? white : black)
                << "grid 2, cell (" << c.i << ", " << c.j << ")";
        }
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
