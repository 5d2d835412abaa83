// What explore mode's keys do to trigrid_view's picture, and what the title and the saved file
// say of it.
#include <gtest/gtest.h>

#include "shown_grids.h"

using namespace trigrid;  // the viewer under test

namespace {

using explore::Command;

TEST(Explore, KeysChangeWhatIsShown) {
    struct Step {
        const char* what;
        ShownGrids before;
        Command command;
        ShownGrids after;
        bool changed;
    };
    const Step steps[] = {
        {"Up at the top", {1000, 2}, Command::modulus_up, {1000, 2}, false},
        {"Up from the default, past the old top", {191, 2}, Command::modulus_up, {192, 2}, true},
        {"Page Up near the top", {995, 2}, Command::modulus_up_10, {1000, 2}, true},
        {"Down", {191, 2}, Command::modulus_down, {190, 2}, true},
        {"Page Down", {191, 2}, Command::modulus_down_10, {181, 2}, true},
        {"Page Down near the bottom", {9, 2}, Command::modulus_down_10, {2, 2}, true},
        {"Page Up", {7, 2}, Command::modulus_up_10, {17, 2}, true},
        {"+", {7, 2}, Command::cell_up, {7, 3}, true},
        {"- at the smallest", {7, 1}, Command::cell_down, {7, 1}, false},
        {"+ at the largest", {7, 100}, Command::cell_up, {7, 100}, false},
        {"f for mod 7", {7, 2}, Command::fit, {7, 55}, true},
        {"f at the default", {191, 2}, Command::fit, {191, 2}, false},
        {"Tab: one picture only", {7, 2}, Command::switch_picture, {7, 2}, false},
        {"r: no seed", {7, 2}, Command::seed_up, {7, 2}, false},
        {"p: no palette", {7, 2}, Command::switch_palette, {7, 2}, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ShownGrids shown = s.before;
        EXPECT_EQ(apply(shown, s.command, 800, 600), s.changed);
        EXPECT_EQ(shown.modulus, s.after.modulus);
        EXPECT_EQ(shown.cell_size, s.after.cell_size);
    }
}

TEST(Explore, TitleSaysWhatIsShownAndWhatIsUnderThePointer) {
    struct Case {
        const char* what;
        ShownGrids shown;
        int pointer[2];
        const char* title;
    };
    // At mod 191 and cells of 2 the grey grid starts at (10, 10) and the parity grid at (402, 10).
    const Case cases[] = {
        {"grey (3, 5)",
         {191, 2},
         {10 + 2 * 3, 10 + 2 * 5},
         "trigrid_view: mod 191, cell 2 | (3, 5): T(3) + T(5) = 21 \u2261 21"},
        {"parity (3, 5)",
         {191, 2},
         {402 + 2 * 3, 10 + 2 * 5},
         "trigrid_view: mod 191, cell 2 | (3, 5): T(3) + T(5) = 21 \u2261 21, odd"},
        // The parity is the residue's, which the cell's colour shows, not the value's.
        {"parity (19, 1), an odd value",
         {191, 2},
         {402 + 2 * 19, 10 + 2 * 1},
         "trigrid_view: mod 191, cell 2 | (19, 1): T(19) + T(1) = 191 \u2261 0, even"},
        {"parity (18, 6), an even value",
         {191, 2},
         {402 + 2 * 18, 10 + 2 * 6},
         "trigrid_view: mod 191, cell 2 | (18, 6): T(18) + T(6) = 192 \u2261 1, odd"},
        {"the margin", {191, 2}, {5, 5}, "trigrid_view: mod 191, cell 2"},
        {"grey (6, 4) at cells of 3",
         {7, 3},
         {10 + 3 * 6, 10 + 3 * 4},
         "trigrid_view: mod 7, cell 3 | (6, 4): T(6) + T(4) = 31 \u2261 3"},
    };
    EXPECT_EQ(title_of({191, 2}, nullptr), "trigrid_view: mod 191, cell 2");
    for (const Case& c : cases) EXPECT_EQ(title_of(c.shown, c.pointer), c.title) << c.what;
}

TEST(Explore, FileNameSaysWhatIsShown) {
    EXPECT_EQ(file_name_of({191, 2}, 800, 600), "trigrid_view-m191-c2");
    EXPECT_EQ(file_name_of({7, 55}, 800, 600), "trigrid_view-m7-c55");
}

}  // namespace
