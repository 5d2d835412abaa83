// What the mouse and the keys of explore mode do to trigrid_view's grids beyond the numbers:
// the wheel's zoom and the drags that keep the cell under the pointer, Home, a residue picked
// out in both grids, moduli up to 1000, the names of the files and the numbers written; each
// picture painted against the independent model of tests/support/pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "pictures.h"
#include "shown_grids.h"

using namespace trigrid;  // the viewer under test

namespace {

using explore::Command;

int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Which grid's lattice holds pixel (x, y) and its cell there, counted on beyond the grid: the
// parity grid's from its left edge (left + MC + 10) on, else the grey grid's.
struct Held {
    bool parity;
    int i, j;
    bool operator==(const Held& o) const { return parity == o.parity && i == o.i && j == o.j; }
};
Held held_at(const ShownGrids& s, int x, int y) {
    const int parity_left = s.left + s.modulus * s.cell_size + 10;
    const bool parity = x >= parity_left;
    return {parity, floor_div(x - (parity ? parity_left : s.left), s.cell_size),
            floor_div(y - s.top, s.cell_size)};
}

pictures::Frame painted(const ShownGrids& shown, int width, int height) {
    const pictures::Surface surface = pictures::make_surface(width, height);
    EXPECT_NE(surface, nullptr) << SDL_GetError();
    if (surface == nullptr) return {};
    ExplorePicture(shown).paint(surface.get(), width, height);
    return pictures::frame_of(surface.get());
}

pictures::Frame model(const ShownGrids& s, int width, int height) {
    return pictures::trigrid_explored(s.modulus, s.cell_size, width, height, s.left, s.top,
                                      s.picked);
}

TEST(GridExplore, ZoomKeepsTheCellUnderThePointer) {
    struct Case {
        int modulus, cell, step, left, top, x, y;
    };
    const Case cases[] = {
        {191, 2, +1, 10, 10, 10, 10},       // the grey grid's first pixel
        {191, 2, +1, 10, 10, 391, 391},     // its last
        {191, 2, -1, 10, 10, 402, 10},      // the parity grid's first, down to cells of 1
        {191, 2, +1, 10, 10, 783, 391},     // the parity grid's last
        {7, 55, +1, 10, 10, 100, 200},      // grey (1, 3)
        {7, 55, -1, 10, 10, 500, 333},      // parity
        {191, 3, +1, -200, 40, 5, 590},     // a moved grid
        {191, 2, +1, 10, 10, 396, 100},     // the gap between the grids
        {191, 2, -1, 10, 10, 5, 5},         // the margin above and left
        {1000, 1, +1, 10, 10, 799, 599},    // a grid wider than the window
        {30, 99, +1, -5000, -700, 12, 34},  // up to the largest cells
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mod " << c.modulus << ", cell " << c.cell << " "
                                        << c.step << " at (" << c.x << ", " << c.y << ")");
        ShownGrids shown{c.modulus, c.cell, c.left, c.top};
        const Held before = held_at(shown, c.x, c.y);
        EXPECT_TRUE(zoom(shown, c.step, c.x, c.y));
        EXPECT_EQ(shown.cell_size, c.cell + c.step);
        EXPECT_TRUE(held_at(shown, c.x, c.y) == before);
    }
    for (const auto& [cell, step] : {std::pair{1, -1}, std::pair{100, +1}}) {
        ShownGrids shown{191, cell, 30, 40};
        EXPECT_FALSE(zoom(shown, step, 300, 200));
        EXPECT_EQ(shown.cell_size, cell);
        EXPECT_EQ(shown.left, 30);
        EXPECT_EQ(shown.top, 40);
    }
}

// A drag moves both grids by the pointer's pixels; Home puts them back at (10, 10).
TEST(GridExplore, DragMovesBothGridsWithThePointerAndHomePutsThemBack) {
    ExplorePicture p({191, 2});
    p.begin_drag(100, 100, 800, 600);
    EXPECT_FALSE(p.drag_to(100, 100, 800, 600));
    struct Move {
        int x, y;
    };
    for (const Move m : {Move{101, 100}, Move{50, 300}, Move{-400, -20}, Move{799, 599}}) {
        EXPECT_TRUE(p.drag_to(m.x, m.y, 800, 600));
        EXPECT_EQ(p.shown().left, 10 + m.x - 100);
        EXPECT_EQ(p.shown().top, 10 + m.y - 100);
    }
    // (799, 599) holds the cell that (100, 100) held: grey (45, 45), T(45) + T(45) = 2070.
    const int pointer[2] = {799, 599};
    EXPECT_EQ(p.title(pointer, 800, 600),
              "trigrid_view: mod 191, cell 2 | (45, 45): T(45) + T(45) = 2070 \u2261 160");
    EXPECT_TRUE(p.home());
    EXPECT_EQ(p.shown().left, 10);
    EXPECT_EQ(p.shown().top, 10);
    EXPECT_FALSE(p.home());
}

TEST(GridExplore, PaintsTheModelWithMovedGridsAndPickedResidue) {
    struct Case {
        ShownGrids shown;
        int width, height;
    };
    const Case cases[] = {
        {{191, 2}, 800, 600},
        {{191, 2, 10, 10, 0}, 800, 600},
        {{191, 2, 10, 10, 143}, 800, 600},
        {{7, 30, -37, 55, 3}, 640, 480},
        {{192, 2, -100, -100, -1}, 800, 600},  // beyond the old largest modulus
        {{1000, 1, 10, 10, 999}, 1270, 760},
        {{1000, 3, -1500, -2000, 12}, 800, 600},
        {{29, 5, 300, 500, 28}, 301, 203},
        {{50, 4, 5000, 10, 1}, 800, 600},  // nothing in the window but white
    };
    for (const Case& c : cases) {
        std::ostringstream name;
        name << "m" << c.shown.modulus << "-c" << c.shown.cell_size << "-at" << c.shown.left << ","
             << c.shown.top << "-h" << c.shown.picked;
        EXPECT_TRUE(pictures::frames_equal(painted(c.shown, c.width, c.height),
                                           model(c.shown, c.width, c.height), name.str()));
    }
}

// The picked residue's cells keep their colours in both grids; every other cell is
// (3 * 255 + c) / 4 per channel: grey k at (765 + g) / 4, the parity grid's black at 191 and
// its white white; the background stays white.
TEST(GridExplore, PickedResidueFadesTheOtherCellsInBothGrids) {
    const pictures::Frame f = painted({191, 2, 10, 10, 21}, 800, 600);
    const auto grey = [](int k) { return pictures::grey(k * 255 / 190); };
    const auto faded_grey = [](int k) { return pictures::grey((765 + k * 255 / 190) / 4); };
    EXPECT_EQ(f.at(10 + 2 * 3, 10 + 2 * 5), grey(21));  // (3, 5): 6 + 15 = 21
    EXPECT_EQ(f.at(402 + 2 * 3, 10 + 2 * 5), pictures::white);
    EXPECT_EQ(f.at(10 + 2 * 1, 10 + 2 * 1), faded_grey(2));         // (1, 1): 2
    EXPECT_EQ(f.at(402 + 2 * 1, 10 + 2 * 1), pictures::grey(191));  // even: black faded
    EXPECT_EQ(f.at(402 + 2 * 1, 10), pictures::white);              // (1, 0): odd, white faded
    EXPECT_EQ(f.at(5, 5), pictures::white);
    EXPECT_EQ(f.at(396, 100), pictures::white);  // the gap
    ExplorePicture p({191, 2});
    EXPECT_EQ(p.residue_at(402 + 2 * 3, 10 + 2 * 5, 800, 600), 21);  // either grid
    EXPECT_EQ(p.residue_at(10 + 2 * 3, 10 + 2 * 5, 800, 600), 21);
    EXPECT_EQ(p.residue_at(396, 100, 800, 600), -1);
    EXPECT_TRUE(p.set_picked(21));
    EXPECT_FALSE(p.set_picked(191));
    EXPECT_TRUE(p.apply(Command::modulus_down_10, 800, 600));  // 181 keeps 21
    EXPECT_EQ(p.picked(), 21);
    EXPECT_TRUE(p.set(explore::Number::modulus, 20));  // drops it
    EXPECT_EQ(p.picked(), -1);
}

TEST(GridExplore, PaintTouchesOnlyThePictureArea) {
    const ShownGrids shown{300, 2, 10, 10, -1};  // 600 pixels high: below the picture area too
    const pictures::AreaPaint painted =
        pictures::paint_into_area([&](SDL_Surface* s) { ExplorePicture(shown).paint(s, 800, 600); },
                                  model(shown, 800, 600), 64);
    EXPECT_EQ(painted.differing, 0);
    EXPECT_EQ(painted.touched, 0);
}

TEST(GridExplore, FileNamesSayEverythingThatChangesThePicture) {
    struct Case {
        ShownGrids shown;
        int width, height;
        const char* name;
    };
    const Case cases[] = {
        {{191, 2}, 800, 600, "trigrid_view-m191-c2"},
        {{1000, 1}, 800, 600, "trigrid_view-m1000-c1"},
        {{191, 2}, 1270, 760, "trigrid_view-m191-c2-1270x760"},
        {{191, 2, 11, 10}, 800, 600, "trigrid_view-m191-c2-at11,10"},
        {{191, 2, -30, -4}, 800, 600, "trigrid_view-m191-c2-at-30,-4"},
        {{7, 55, 10, 10, 0}, 800, 600, "trigrid_view-m7-c55-h0"},
        {{7, 55, 0, 10, 6}, 799, 600, "trigrid_view-m7-c55-799x600-at0,10-h6"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExplorePicture(c.shown).file_name(c.width, c.height), c.name);
}

// The CSV against the model: the cells (i, j) that have a pixel in the picture in either grid,
// found pixel by pixel from the grids' geometry, in order of j, then i, with T(i) + T(j).
std::string numbers_from_pixels(const ShownGrids& s, int width, int height) {
    std::set<std::pair<int, int>> cells;  // (j, i)
    const int c = s.cell_size, m = s.modulus;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (const int corner : {s.left, s.left + m * c + 10}) {
                const int i = floor_div(x - corner, c), j = floor_div(y - s.top, c);
                if (i >= 0 && j >= 0 && i < m && j < m) cells.insert({j, i});
            }
    std::string csv = "i,j,value,residue\n";
    for (const auto& [j, i] : cells) {
        const long long value = 1LL * i * (i + 1) / 2 + 1LL * j * (j + 1) / 2;
        csv += std::to_string(i) + "," + std::to_string(j) + "," + std::to_string(value) + "," +
               std::to_string(value % m) + "\n";
    }
    return csv;
}

TEST(GridExplore, NumbersAreThoseOfThePaintedCells) {
    struct Case {
        ShownGrids shown;
        int width, height;
    };
    const Case cases[] = {
        {{7, 2}, 200, 100},          {{7, 9, 10, 10}, 120, 50},   // cells cut at the edges
        {{13, 3, -20, -7}, 150, 40}, {{40, 2, -75, 0}, 120, 60},  // grey cut on the left
        {{6, 4, 200, 10}, 150, 60},                               // right of the picture: no cell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mod " << c.shown.modulus << " at (" << c.shown.left << ", " << c.shown.top
                     << "), " << c.width << " x " << c.height);
        EXPECT_EQ(ExplorePicture(c.shown).numbers(c.width, c.height),
                  numbers_from_pixels(c.shown, c.width, c.height));
    }
    // The default picture: both grids whole, 191 x 191 lines after the header, top row first.
    const std::string csv = ExplorePicture({191, 2}).numbers(800, 600);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 191 * 191 + 1);
    EXPECT_EQ(csv.substr(0, 42), "i,j,value,residue\n0,0,0,0\n1,0,1,1\n2,0,3,3\n");
}

TEST(GridExplore, LegendIsTheGreyRamp) {
    for (int modulus : {2, 191, 1000}) {
        const std::vector<SDL_Color> legend = ExplorePicture({modulus, 2}).legend();
        ASSERT_EQ(legend.size(), static_cast<std::size_t>(modulus));
        for (int k = 0; k < modulus; ++k) {
            const int g = k * 255 / (modulus - 1);
            EXPECT_EQ(legend[k].r, g);
            EXPECT_EQ(legend[k].g, g);
            EXPECT_EQ(legend[k].b, g);
        }
    }
}

TEST(GridExplore, NumbersAnEntrySets) {
    ExplorePicture p({191, 2});
    EXPECT_FALSE(p.range(explore::Number::seed));
    EXPECT_FALSE(p.set(explore::Number::seed, 3));
    const std::optional<explore::Bounds> moduli = p.range(explore::Number::modulus);
    ASSERT_TRUE(moduli);
    EXPECT_EQ(moduli->min, 2);
    EXPECT_EQ(moduli->max, 1000);
    const std::optional<explore::Bounds> cells = p.range(explore::Number::cell);
    ASSERT_TRUE(cells);
    EXPECT_EQ(cells->min, 1);
    EXPECT_EQ(cells->max, 100);
    EXPECT_FALSE(p.set(explore::Number::modulus, 1001));
    EXPECT_TRUE(p.set(explore::Number::modulus, 1000));
    EXPECT_EQ(p.value(explore::Number::modulus), 1000);
    EXPECT_TRUE(p.set(explore::Number::cell, 1));
    EXPECT_EQ(p.value(explore::Number::cell), 1);
}

}  // namespace
