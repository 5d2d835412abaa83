// Both viewers' headers in one file, and both viewers' code in one program: each keeps its names
// in its own namespace, so neither hides or clashes with the other's.
#include <gtest/gtest.h>

#include <SDL.h>

#include "explore.h"
#include "glibc_random.h"
#include "grid.h"
#include "pattern.h"
#include "shown.h"
#include "shown_grids.h"
#include "trigrid_icon.h"
#include "trisum_icon.h"
#include "viewer_main.h"

namespace {

// The same names, each viewer's own values.
static_assert(trisum::default_modulus == 25 && trigrid::default_modulus == 191);
static_assert(trisum::max_modulus == 250 && trigrid::max_modulus == 1000);
static_assert(trisum::default_cell_size == 7 && trigrid::default_cell_size == 2);
static_assert(trisum::max_cell_size == 60 && trigrid::max_cell_size == 100);
static_assert(trisum::min_modulus == 2 && trigrid::min_modulus == 2);

TEST(BothViewers, EachTitlesAndNamesWhatItShows) {
    const viewer::Settings<trisum::Shown> lattice{
        {trisum::Picture::upright, 25, 42, trisum::PaletteKind::random, 7}, nullptr, false, false};
    const viewer::Settings<trigrid::ShownGrids> grids{{191, 2}, nullptr, true, false};
    EXPECT_EQ(title_of(lattice.shown, 800, 600, nullptr),
              "trisum_view: picture 2, mod 25, seed 42, cell 7");
    EXPECT_EQ(title_of(grids.shown, nullptr), "trigrid_view: mod 191, cell 2");
    EXPECT_EQ(file_name_of(lattice.shown, 800, 600), "trisum_view-2-m25-s42-c7");
    EXPECT_EQ(file_name_of(grids.shown, 800, 600), "trigrid_view-m191-c2");
    // Each explore::Picture is its own viewer's.
    const trisum::ExplorePicture trisum_picture(lattice.shown);
    const trigrid::ExplorePicture trigrid_picture(grids.shown);
    const explore::Picture* const pictures[] = {&trisum_picture, &trigrid_picture};
    EXPECT_EQ(pictures[0]->file_name(800, 600), "trisum_view-2-m25-s42-c7");
    EXPECT_EQ(pictures[1]->file_name(800, 600), "trigrid_view-m191-c2");
}

TEST(BothViewers, EachPaintsItsOwnIcon) {
    SDL_Surface* const icons[] = {trisum::make_trisum_icon(48), trigrid::make_trigrid_icon(48)};
    for (SDL_Surface* icon : icons) {
        ASSERT_NE(icon, nullptr) << SDL_GetError();
        EXPECT_EQ(icon->w, 48);
        EXPECT_EQ(icon->h, 48);
    }
    // The top-left pixel of each (computed apart, with glibc's rand() in python3): trisum_view's
    // is window pixel (301, 201), cell (-15, 14) of picture 2, T(14) + T(14) = 210, entry 10 of
    // the palette of seed 1; trigrid_view's is window pixel (373, 10), grey cell (181, 0),
    // T(181) mod 191 = 45, grey 45 * 255 / 190 = 60.
    const auto top_left = [](const SDL_Surface* s) {
        return *static_cast<const Uint32*>(s->pixels);
    };
    EXPECT_EQ(top_left(icons[0]), 0x1634b3u);
    EXPECT_EQ(top_left(icons[1]), 0x3c3c3cu);
    for (SDL_Surface* icon : icons) SDL_FreeSurface(icon);
}

}  // namespace
