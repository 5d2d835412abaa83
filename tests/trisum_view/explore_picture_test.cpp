// What the mouse and the keys of explore mode do to trisum_view's picture beyond the numbers:
// `f` for each picture, the wheel's zoom and the drags that keep the cell under the pointer,
// Home, a residue picked out, the names of the files and the numbers written; each picture
// painted against the independent model of tests/support/pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "pictures.h"
#include "shown.h"

using namespace trisum;  // the viewer under test

namespace {

using explore::Command;
using pictures::Point;

constexpr Shown start{Picture::turned, 25, 42, PaletteKind::random, 7};

Shown with(Shown s, int picture, int modulus, int cell) {
    s.picture = picture == 1 ? Picture::turned : Picture::upright;
    s.modulus = modulus;
    s.cell_size = cell;
    return s;
}

// The lattice cell under pixel (x, y) by the model's layout, the offset added.
Point model_cell(const Shown& s, int x, int y, int width, int height) {
    const Point place = pictures::cell_at(x, y, {s.cell_size, width, height});
    return {place.first + s.dx, place.second + s.dy};
}

// `shown` painted by the viewer on a width x height surface.
pictures::Frame painted(const Shown& shown, int width, int height) {
    const pictures::Surface surface = pictures::make_surface(width, height);
    EXPECT_NE(surface, nullptr) << SDL_GetError();
    if (surface == nullptr) return {};
    ExplorePicture(shown).paint(surface.get(), width, height);
    return pictures::frame_of(surface.get());
}

pictures::Frame model(const Shown& s, int width, int height) {
    return pictures::trisum_picture(number_of(s.picture),
                                    pictures::seeded_palette(s.seed, s.modulus),
                                    {s.cell_size, width, height}, {s.dx, s.dy, s.picked});
}

// f: the largest C <= 60 with 2 floor((W/2 - 50) / C) >= P and 2 floor((H/2 - 20) / C) >= P,
// P = 2M in picture 1, M for odd and 2M for even M in picture 2; then at least P x P places
// of the lattice in view (the cells of picture 2, in whose places picture 1 lies).
TEST(ExplorePicture, FitShowsAWholePeriodOfThePictureShown) {
    // At 800 x 600, picture 1: what its period of 2M asks.
    const std::map<int, int> picture_1 = {{2, 60}, {7, 40}, {25, 11}, {250, 1}};
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{800, 600}, Size{1000, 700}, Size{301, 240}}) {
        for (int picture : {1, 2}) {
            for (int modulus : {2, 7, 8, 25, 250}) {
                SCOPED_TRACE(testing::Message() << size.width << " x " << size.height
                                                << ", picture " << picture << ", mod " << modulus);
                const int period = picture == 2 && modulus % 2 == 1 ? modulus : 2 * modulus;
                int expected = 0;  // none yet
                for (int c = 60; c >= 1 && expected == 0; --c)
                    if (2 * ((size.width / 2 - 50) / c) >= period &&
                        2 * ((size.height / 2 - 20) / c) >= period)
                        expected = c;
                const bool fits = expected > 0;
                if (!fits) expected = 1;
                if (size.width == 800 && picture == 1) {
                    const auto known = picture_1.find(modulus);
                    if (known != picture_1.end()) {
                        EXPECT_EQ(expected, known->second);
                    }
                }
                Shown shown = with(start, picture, modulus, 7);
                apply(shown, Command::fit, size.width, size.height);
                EXPECT_EQ(shown.cell_size, expected);
                const pictures::Layout layout{shown.cell_size, size.width, size.height};
                if (fits) {
                    EXPECT_GE(2 * layout.reach_x(), period);
                    EXPECT_GE(2 * layout.reach_y(), period);
                }
            }
        }
    }
}

// Picture 2 after f at 800 x 600 paints a period's cells across and down: its coloured pixels
// span at least P cells each way.
TEST(ExplorePicture, FitPaintsAPeriodOfPicture2) {
    for (int modulus : {2, 7, 8, 25, 250}) {
        SCOPED_TRACE(testing::Message() << "mod " << modulus);
        Shown shown = with(start, 2, modulus, 7);
        apply(shown, Command::fit, 800, 600);
        const pictures::Frame f = painted(shown, 800, 600);
        int left = 800, right = -1, top = 600, bottom = -1;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (f.at(x, y) != pictures::white) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        const int period = modulus % 2 ? modulus : 2 * modulus;
        EXPECT_GE((right - left + 1) / shown.cell_size, period);
        EXPECT_GE((bottom - top + 1) / shown.cell_size, period);
    }
}

// A wheel step keeps the lattice cell under the pointer where it was, wherever the pointer is
// in its cell, in the margin too, at odd window sizes and with an offset.
TEST(ExplorePicture, ZoomKeepsTheCellUnderThePointer) {
    struct Case {
        int picture, cell, step, dx, dy, x, y, width, height;
    };
    const Case cases[] = {
        {1, 7, +1, 0, 0, 400, 300, 800, 600},   // the corner of cell (0, 0)
        {1, 7, +1, 0, 0, 406, 294, 800, 600},   // its opposite corner
        {1, 7, -1, 0, 0, 470, 279, 800, 600},   // cell (10, 3)
        {2, 7, +1, 0, 0, 57, 580, 800, 600},    // near the bottom-left corner
        {2, 7, -1, 0, 0, 749, 21, 800, 600},    // the top-right cell
        {2, 2, -1, 0, 0, 399, 301, 800, 600},   // down to cells of 1
        {2, 59, +1, 0, 0, 333, 111, 800, 600},  // up to cells of 60
        {1, 12, +1, 5, -3, 10, 10, 800, 600},   // the margin, with an offset
        {2, 9, -1, -40, 17, 612, 455, 801, 601}, {1, 30, -1, 2, 2, 780, 590, 1270, 760},
        {2, 1, +1, 0, 0, 123, 456, 800, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "picture " << c.picture << ", cell " << c.cell << " "
                                        << c.step << " at (" << c.x << ", " << c.y << ")");
        Shown shown = with(start, c.picture, 25, c.cell);
        shown.dx = c.dx;
        shown.dy = c.dy;
        const Point before = model_cell(shown, c.x, c.y, c.width, c.height);
        EXPECT_TRUE(zoom(shown, c.step, c.x, c.y, c.width, c.height));
        EXPECT_EQ(shown.cell_size, c.cell + c.step);
        EXPECT_EQ(model_cell(shown, c.x, c.y, c.width, c.height), before);
    }
    // At the ends of the range nothing changes.
    for (const auto& [cell, step] : {std::pair{1, -1}, std::pair{60, +1}}) {
        Shown shown = with(start, 2, 25, cell);
        shown.dx = 4;
        EXPECT_FALSE(zoom(shown, step, 300, 200, 800, 600));
        EXPECT_EQ(shown.cell_size, cell);
        EXPECT_EQ(shown.dx, 4);
        EXPECT_EQ(shown.dy, 0);
    }
}

// A drag moves the lattice by whole cells so that the cell under the pointer at the press stays
// under it; Home puts cell (0, 0) back.
TEST(ExplorePicture, DragKeepsTheCellUnderThePointerAndHomePutsItBack) {
    for (int picture : {1, 2}) {
        ExplorePicture p(with(start, picture, 25, 7));
        const Point held = model_cell(p.shown(), 470, 279, 800, 600);  // (10, 3)
        p.begin_drag(470, 279, 800, 600);
        EXPECT_FALSE(p.drag_to(476, 273, 800, 600));  // still in the same cell
        struct Move {
            int x, y;
        };
        for (const Move m : {Move{400, 300}, Move{100, 550}, Move{-30, 700}, Move{799, 0}}) {
            EXPECT_TRUE(p.drag_to(m.x, m.y, 800, 600)) << m.x << ", " << m.y;
            EXPECT_EQ(model_cell(p.shown(), m.x, m.y, 800, 600), held) << m.x << ", " << m.y;
        }
        EXPECT_TRUE(p.home());
        EXPECT_EQ(p.shown().dx, 0);
        EXPECT_EQ(p.shown().dy, 0);
        EXPECT_FALSE(p.home());
    }
    // From (10, 3) to the place of (0, 0): the offset is (10, 3), and the title reads the
    // lattice cell there.
    ExplorePicture p(with(start, 2, 25, 7));
    p.begin_drag(470, 279, 800, 600);
    p.drag_to(400, 300, 800, 600);
    EXPECT_EQ(p.shown().dx, 10);
    EXPECT_EQ(p.shown().dy, 3);
    const int pointer[2] = {403, 297};
    EXPECT_EQ(p.title(pointer, 800, 600),
              "trisum_view: picture 2, mod 25, seed 42, cell 7 | (10, 3): T(10) + T(3) = 61 "
              "\u2261 11");
}

// With an offset and a residue picked, the window shows what the model says, the frame and
// the white margins included; at 800 x 600 without either, the picture of --save.
TEST(ExplorePicture, PaintsTheModelWithOffsetAndPickedResidue) {
    struct Case {
        int picture, modulus, cell, dx, dy, picked, width, height;
    };
    const Case cases[] = {
        {1, 25, 7, 0, 0, -1, 800, 600},    {2, 25, 7, 0, 0, -1, 800, 600},
        {1, 25, 7, 3, -2, -1, 800, 600},  // an odd offset: picture 1's checkerboard turns
        {1, 7, 9, 4, 2, 3, 640, 480},      {2, 7, 9, -13, 6, 0, 640, 480},
        {2, 25, 5, 30, -30, 24, 301, 203}, {1, 250, 3, -1000, 999999, 17, 500, 400},
        {2, 2, 60, 1, 1, 1, 800, 600},  // the diamond of picture 1 shows beyond picture 2
    };
    for (const Case& c : cases) {
        Shown shown = with(start, c.picture, c.modulus, c.cell);
        shown.dx = c.dx;
        shown.dy = c.dy;
        shown.picked = c.picked;
        std::ostringstream name;
        name << "p" << c.picture << "-m" << c.modulus << "-c" << c.cell << "-at" << c.dx << ","
             << c.dy << "-h" << c.picked;
        EXPECT_TRUE(pictures::frames_equal(painted(shown, c.width, c.height),
                                           model(shown, c.width, c.height), name.str()));
    }
}

// The picked residue's cells keep their colour, every other cell is (3 * 255 + c) / 4 per
// channel, the frame stays black and the margin white.
TEST(ExplorePicture, PickedResidueFadesTheOtherCells) {
    Shown shown = with(start, 2, 25, 7);
    shown.picked = 21;
    const pictures::Frame f = painted(shown, 800, 600);
    const pictures::Palette palette = pictures::seeded_palette(42, 25);
    const auto faded = [](std::uint32_t c) {
        const std::uint32_t r = c >> 16, g = c >> 8 & 0xff, b = c & 0xff;
        return (765 + r) / 4 << 16 | (765 + g) / 4 << 8 | (765 + b) / 4;
    };
    EXPECT_EQ(f.at(421, 265), palette[21]);         // (3, 5): T(3) + T(5) = 21
    EXPECT_EQ(f.at(400, 300), faded(palette[0]));   // (0, 0)
    EXPECT_EQ(f.at(445, 234), faded(palette[16]));  // (6, 9): 21 + 45 = 66
    EXPECT_EQ(f.at(313, 250), pictures::black);     // the square
    EXPECT_EQ(f.at(20, 20), pictures::white);       // the margin
    ExplorePicture p(shown);
    EXPECT_EQ(p.residue_at(421, 265, 800, 600), 21);
    EXPECT_EQ(p.residue_at(20, 20, 800, 600), -1);
    EXPECT_FALSE(p.set_picked(21));  // already
    EXPECT_FALSE(p.set_picked(25));  // no such residue
    EXPECT_TRUE(p.set_picked(-1));
    EXPECT_EQ(p.picked(), -1);
    // Picture 1's white cells are no cell.
    EXPECT_EQ(ExplorePicture(start).residue_at(400, 300, 800, 600), -1);
    // A modulus that leaves the residue without cells drops it; one that keeps it keeps it.
    ExplorePicture q(with(start, 2, 25, 7));
    q.set_picked(20);
    EXPECT_TRUE(q.set(explore::Number::modulus, 21));
    EXPECT_EQ(q.picked(), 20);
    EXPECT_TRUE(q.apply(Command::modulus_down_10, 800, 600));
    EXPECT_EQ(q.picked(), -1);
}

// paint lays out for the picture area and leaves the rows below it (the status area) alone.
TEST(ExplorePicture, PaintTouchesOnlyThePictureArea) {
    Shown shown = with(start, 1, 25, 7);
    shown.dy = -3;  // the diamond then reaches below the picture area
    const pictures::AreaPaint painted =
        pictures::paint_into_area([&](SDL_Surface* s) { ExplorePicture(shown).paint(s, 800, 600); },
                                  model(shown, 800, 600), 64);
    EXPECT_EQ(painted.differing, 0);
    EXPECT_EQ(painted.touched, 0);
}

TEST(ExplorePicture, FileNamesSayEverythingThatChangesThePicture) {
    struct Case {
        Shown shown;
        int width, height;
        const char* name;
    };
    const Shown cyclic{Picture::upright, 7, 42, PaletteKind::cyclic, 3};
    const Case cases[] = {
        {start, 800, 600, "trisum_view-1-m25-s42-c7"},
        {cyclic, 800, 600, "trisum_view-2-m7-c3-cyclic"},  // no seed: it changes nothing
        {start, 1000, 700, "trisum_view-1-m25-s42-c7-1000x700"},
        {start, 800, 601, "trisum_view-1-m25-s42-c7-800x601"},
        {{Picture::turned, 25, 42, PaletteKind::random, 7, 3, -5},
         800,
         600,
         "trisum_view-1-m25-s42-c7-at3,-5"},
        {{Picture::turned, 25, 42, PaletteKind::random, 7, -1, 0},
         800,
         600,
         "trisum_view-1-m25-s42-c7-at-1,0"},
        {{Picture::upright, 25, 42, PaletteKind::random, 7, 0, 0, 0},
         800,
         600,
         "trisum_view-2-m25-s42-c7-h0"},
        {{Picture::upright, 250, 4294967295u, PaletteKind::cyclic, 60, -10, 20, 249},
         1270,
         760,
         "trisum_view-2-m250-c60-cyclic-1270x760-at-10,20-h249"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExplorePicture(c.shown).file_name(c.width, c.height), c.name);
}

// The CSV, read off the model's pixels: scanning the picture row by row from the top, left to
// right, each cell in a palette colour counts where it first shows, with the values of the
// closed formulas.
std::string numbers_from_pixels(const Shown& s, int width, int height) {
    const pictures::Frame f = model(s, width, height);
    std::string csv = "x,y,value,residue\n";
    std::vector<Point> seen;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (f.at(x, y) == pictures::white || f.at(x, y) == pictures::black) continue;
            const Point cell = model_cell(s, x, y, width, height);
            if (std::find(seen.begin(), seen.end(), cell) != seen.end()) continue;
            seen.push_back(cell);
            const long long cx = cell.first, cy = cell.second;
            const long long value = s.picture == Picture::turned
                                        ? (cx * cx + cy * cy - 1) / 4
                                        : cx * (cx + 1) / 2 + cy * (cy + 1) / 2;
            csv += std::to_string(cx) + "," + std::to_string(cy) + "," + std::to_string(value) +
                   "," + std::to_string(value % s.modulus) + "\n";
        }
    return csv;
}

TEST(ExplorePicture, NumbersAreThoseOfThePaintedCells) {
    struct Case {
        int picture, cell, dx, dy, width, height;
    };
    const Case cases[] = {
        {1, 7, 0, 0, 240, 120}, {2, 7, 0, 0, 240, 120},     {1, 7, 1, 0, 240, 120},
        {2, 5, -7, 4, 190, 91}, {1, 6, 100, -77, 201, 131},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "picture " << c.picture << " at (" << c.dx << ", "
                                        << c.dy << "), " << c.width << " x " << c.height);
        Shown shown = with(start, c.picture, 25, c.cell);
        shown.dx = c.dx;
        shown.dy = c.dy;
        EXPECT_EQ(ExplorePicture(shown).numbers(c.width, c.height),
                  numbers_from_pixels(shown, c.width, c.height));
    }
    // At the window's size, one line for each of the 3910 cells of picture 1 and the 8000 of
    // picture 2, after the header.
    for (const auto& [picture, cells] : {std::pair{1, 3910}, std::pair{2, 8000}}) {
        const std::string csv = ExplorePicture(with(start, picture, 25, 7)).numbers(800, 600);
        EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), cells + 1);
        EXPECT_EQ(csv.back(), '\n');
    }
    // The first lines of picture 1: the top row, y = 39, from x = -48 (x + y odd) on.
    const std::string csv = ExplorePicture(start).numbers(800, 600);
    EXPECT_EQ(csv.substr(0, 44), "x,y,value,residue\n-48,39,956,6\n-46,39,909,9\n");
}

// The legend is the palette by residue, the colours the cells are painted in.
TEST(ExplorePicture, LegendIsThePalette) {
    const std::vector<SDL_Color> legend = ExplorePicture(with(start, 2, 30, 7)).legend();
    const pictures::Palette palette = pictures::seeded_palette(42, 30);
    ASSERT_EQ(legend.size(), palette.size());
    for (std::size_t k = 0; k < legend.size(); ++k)
        EXPECT_EQ(static_cast<std::uint32_t>(legend[k].r) << 16 |
                      static_cast<std::uint32_t>(legend[k].g) << 8 | legend[k].b,
                  palette[k])
            << "residue " << k;
    Shown cyclic = with(start, 2, 12, 7);
    cyclic.palette = PaletteKind::cyclic;
    const std::vector<SDL_Color> hues = ExplorePicture(cyclic).legend();
    ASSERT_EQ(hues.size(), 12u);
    const pictures::Frame f = painted(cyclic, 800, 600);
    EXPECT_EQ(f.at(400, 300), static_cast<std::uint32_t>(hues[0].r) << 16 |
                                  static_cast<std::uint32_t>(hues[0].g) << 8 | hues[0].b);
}

TEST(ExplorePicture, NumbersAnEntrySets) {
    ExplorePicture p(start);
    struct Case {
        explore::Number number;
        long long min, max, now;
    };
    const Case cases[] = {
        {explore::Number::modulus, 2, 250, 25},
        {explore::Number::cell, 1, 60, 7},
        {explore::Number::seed, 0, 4294967295LL, 42},
    };
    for (const Case& c : cases) {
        const std::optional<explore::Bounds> range = p.range(c.number);
        ASSERT_TRUE(range);
        EXPECT_EQ(range->min, c.min);
        EXPECT_EQ(range->max, c.max);
        EXPECT_EQ(p.value(c.number), c.now);
        EXPECT_FALSE(p.set(c.number, c.now));      // unchanged
        EXPECT_FALSE(p.set(c.number, c.max + 1));  // out of range
        EXPECT_TRUE(p.set(c.number, c.max));
        EXPECT_EQ(p.value(c.number), c.max);
    }
    EXPECT_EQ(p.shown().seed, 4294967295u);
}

}  // namespace
