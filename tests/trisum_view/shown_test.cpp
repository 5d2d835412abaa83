// What explore mode's keys do to trisum_view's picture, and what the title and the saved file
// say of it.
#include <gtest/gtest.h>

#include <string>

#include "shown.h"

using namespace trisum;  // the viewer under test

namespace {

using explore::Command;

struct Step {
    const char* what;
    Shown before;
    Command command;
    Shown after;
    bool changed;
};

constexpr Shown start{Picture::turned, 25, 42, PaletteKind::random, 7};

const Step steps[] = {
    {"Up", start, Command::modulus_up, {Picture::turned, 26, 42, PaletteKind::random, 7}, true},
    {"Down", start, Command::modulus_down, {Picture::turned, 24, 42, PaletteKind::random, 7}, true},
    {"Page Up",
     start,
     Command::modulus_up_10,
     {Picture::turned, 35, 42, PaletteKind::random, 7},
     true},
    {"Page Down",
     start,
     Command::modulus_down_10,
     {Picture::turned, 15, 42, PaletteKind::random, 7},
     true},
    {"Down at the bottom",
     {Picture::turned, 2, 42, PaletteKind::random, 7},
     Command::modulus_down,
     {Picture::turned, 2, 42, PaletteKind::random, 7},
     false},
    {"Page Down near the bottom",
     {Picture::turned, 5, 42, PaletteKind::random, 7},
     Command::modulus_down_10,
     {Picture::turned, 2, 42, PaletteKind::random, 7},
     true},
    {"Page Up near the top",
     {Picture::turned, 245, 42, PaletteKind::random, 7},
     Command::modulus_up_10,
     {Picture::turned, 250, 42, PaletteKind::random, 7},
     true},
    {"+", start, Command::cell_up, {Picture::turned, 25, 42, PaletteKind::random, 8}, true},
    {"- at the smallest cells",
     {Picture::turned, 25, 42, PaletteKind::random, 1},
     Command::cell_down,
     {Picture::turned, 25, 42, PaletteKind::random, 1},
     false},
    {"+ at the largest cells",
     {Picture::turned, 25, 42, PaletteKind::random, 60},
     Command::cell_up,
     {Picture::turned, 25, 42, PaletteKind::random, 60},
     false},
    {"f for mod 25 at 800 x 600",
     start,
     Command::fit,
     {Picture::turned, 25, 42, PaletteKind::random, 11},
     true},
    {"Tab",
     start,
     Command::switch_picture,
     {Picture::upright, 25, 42, PaletteKind::random, 7},
     true},
    {"Tab back",
     {Picture::upright, 25, 42, PaletteKind::random, 7},
     Command::switch_picture,
     start,
     true},
    {"r", start, Command::seed_up, {Picture::turned, 25, 43, PaletteKind::random, 7}, true},
    {"R", start, Command::seed_down, {Picture::turned, 25, 41, PaletteKind::random, 7}, true},
    {"r past the largest seed",
     {Picture::turned, 25, 4294967295u, PaletteKind::random, 7},
     Command::seed_up,
     {Picture::turned, 25, 0, PaletteKind::random, 7},
     true},
    {"p", start, Command::switch_palette, {Picture::turned, 25, 42, PaletteKind::cyclic, 7}, true},
    {"s changes nothing shown", start, Command::save, start, false},
};

bool same(const Shown& a, const Shown& b) {
    return a.picture == b.picture && a.modulus == b.modulus && a.seed == b.seed &&
           a.palette == b.palette && a.cell_size == b.cell_size;
}

TEST(Explore, KeysChangeWhatIsShown) {
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Shown shown = s.before;
        EXPECT_EQ(apply(shown, s.command, 800, 600), s.changed);
        EXPECT_TRUE(same(shown, s.after))
            << "picture " << number_of(shown.picture) << ", mod " << shown.modulus << ", seed "
            << shown.seed << ", cell " << shown.cell_size;
    }
}

TEST(Explore, TitleSaysWhatIsShownAndWhatIsUnderThePointer) {
    struct Case {
        Shown shown;
        int x, y;  // -1: no pointer
        const char* title;
    };
    const Case cases[] = {
        {start, -1, -1, "trisum_view: picture 1, mod 25, seed 42, cell 7"},
        {{Picture::upright, 7, 0, PaletteKind::cyclic, 3},
         -1,
         -1,
         "trisum_view: picture 2, mod 7, seed 0, cell 3, cyclic"},
        // Cell (3, 5) of picture 2 at cells of 7: x 421 ... 427, y 259 ... 265.
        {{Picture::upright, 25, 42, PaletteKind::random, 7},
         421,
         265,
         "trisum_view: picture 2, mod 25, seed 42, cell 7 | (3, 5): T(3) + T(5) = 21 \u2261 21"},
        {{Picture::upright, 7, 42, PaletteKind::random, 7},
         392,
         307,
         "trisum_view: picture 2, mod 7, seed 42, cell 7 | (-2, -1): T(-2) + T(-1) = 1 \u2261 1"},
        // Cell (10, 3) of picture 1: (100 + 9 - 1) / 4 = 27.
        {start, 470, 279,
         "trisum_view: picture 1, mod 25, seed 42, cell 7 | (10, 3): (10\u00b2 + 3\u00b2 - 1)/4 = "
         "27 "
         "\u2261 2"},
        {start, 330, 279,
         "trisum_view: picture 1, mod 25, seed 42, cell 7 | (-10, 3): ((-10)\u00b2 + 3\u00b2 - "
         "1)/4 = "
         "27 \u2261 2"},
        {start, 400, 300, "trisum_view: picture 1, mod 25, seed 42, cell 7"},  // a white cell
        {start, 10, 10, "trisum_view: picture 1, mod 25, seed 42, cell 7"},    // the margin
    };
    for (const Case& c : cases) {
        const int pointer[2] = {c.x, c.y};
        EXPECT_EQ(title_of(c.shown, 800, 600, c.x < 0 ? nullptr : pointer), c.title);
    }
}

TEST(Explore, FileNameSaysWhatIsShown) {
    EXPECT_EQ(file_name_of(start, 800, 600), "trisum_view-1-m25-s42-c7");
    EXPECT_EQ(file_name_of({Picture::upright, 250, 4294967295u, PaletteKind::cyclic, 60}, 800, 600),
              "trisum_view-2-m250-c60-cyclic");
}

}  // namespace
