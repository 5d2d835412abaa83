// trisum_view: T(x) + T(y) mod 25 on a lattice of 7 x 7 cells, first turned by 45 degrees with a
// diamond, then, after a key press or quit request, in its plain position with a square. The
// seed, the modulus, the cell size and the palette come from the command line, and so do a
// folder to save the pictures in instead, or explore mode, where keys change the picture.
#include <ctime>
#include <limits>

#include "canvas.h"
#include "command_line.h"
#include "desktop.h"
#include "trisum_icon.h"
#include "picture_surface.h"
#include "pattern.h"
#include "png_file.h"
#include "shown.h"
#include "viewer_main.h"

namespace trisum {
namespace {

constexpr command_line::Program program{
    "trisum_view",
    "Show two pictures of a lattice of cells coloured by sums of two triangular\n"
    "numbers, T(x) + T(y) mod M, from a palette of M colours: first turned by\n"
    "45 degrees, with a diamond, then upright, with a square. A key press or closing\n"
    "the window moves on to the next picture, or ends the program after the second.\n",
    "if no window can be opened or a picture cannot be written"};

using Settings = viewer::Settings<Shown>;

Settings read_command_line(int argc, char** argv) {
    // The table below holds every default and range; the reader stores the defaults here first.
    unsigned long long seed = 0, modulus = 0, cell = 0;
    bool seed_given = false, explore = false, numbers = false;
    const char* save_folder = nullptr;
    int palette = 0;
    const char* const palettes[] = {"random", "cyclic", nullptr};  // in PaletteKind's order
    const command_line::Option options[] = {
        // Any seed srand() takes; without one, the clock's (below).
        command_line::number_option("seed", "S", &seed,
                                    {0, std::numeric_limits<unsigned>::max(), 0},
                                    "make the palette after srand(S), S from {min} to {max}\n"
                                    "(default: the clock's seconds); the same S, the same colours",
                                    &seed_given),
        command_line::number_option(
            "modulus", "M", &modulus, {min_modulus, max_modulus, default_modulus},
            "colour by residues mod M, M from {min} to {max} (default: {default})"),
        command_line::number_option(
            "cell", "C", &cell, {min_cell_size, max_cell_size, default_cell_size},
            "cells of C x C pixels, C from {min} to {max} (default: {default})"),
        command_line::word_option("palette", "P", palettes, &palette,
                                  "random (default: made from the seed) or cyclic (hues around\n"
                                  "the colour circle, neighbouring residues in neighbouring hues)"),
        command_line::folder_option("save", "DIR", &save_folder,
                                    "open no window: write the pictures to DIR/trisum_view-1.png\n"
                                    "and DIR/trisum_view-2.png (800 x 600, RGB) and end"),
        command_line::flag_option("explore", &explore,
                                  "keep the window open and let keys and the mouse change\n"
                                  "the picture: Up/Down modulus +-1, Page Up/Down +-10,\n"
                                  "digits a modulus, c a cell size, n a seed (Enter sets),\n"
                                  "+/- cell size, f the largest cells that show a whole\n"
                                  "period, Space or Tab the other picture, r/R seed +-1,\n"
                                  "p the other palette, a/A sweep the modulus up/down, the\n"
                                  "wheel zooms, a drag moves, a click picks a residue (h\n"
                                  "drops it), Home back to the start, s save, e the numbers\n"
                                  "as CSV (into the --save DIR, else the current folder),\n"
                                  "q or Escape end; the window can be resized"),
        command_line::flag_option("numbers", &numbers,
                                  "with --save: also write the numbers behind the pictures as\n"
                                  "CSV, DIR/trisum_view-1.csv and DIR/trisum_view-2.csv (one\n"
                                  "line for each painted cell, top row first)"),
    };
    command_line::parse(argc, argv, program, options);
    viewer::check_numbers(program, numbers, save_folder, explore);
    const Shown shown{
        Picture::turned, static_cast<int>(modulus),
        seed_given ? static_cast<unsigned>(seed) : static_cast<unsigned>(std::time(nullptr)),
        static_cast<PaletteKind>(palette), static_cast<int>(cell)};
    return {shown, save_folder, explore, numbers};
}

// Both pictures painted as in the window, picture 2 over picture 1, into a surface of their own
// and written to `folder`, with `numbers` their CSV files too, where they replace earlier files
// only together; no display is needed.
int save_pictures(const Shown& shown, const char* folder, bool numbers) {
    SDL_Surface* surface = make_picture_surface(program.name);
    if (surface == nullptr) return 1;
    const LatticeColours colours =
        make_colours(surface->format, shown.palette, shown.seed, shown.modulus);
    const PixelRows rows = rows_of(surface);
    fill_rows(rows, colours.white);
    PictureSave save{program.name, folder};
    bool saved = true;
    for (Picture picture : {Picture::turned, Picture::upright}) {
        if (!saved) break;
        paint_lattice(rows, lattice_for(window_width, window_height, picture, shown.modulus,
                                        shown.cell_size, &colours));
        const std::string name = "trisum_view-" + std::to_string(number_of(picture)) + ".png";
        saved = add_picture(save, surface, name.c_str());
    }
    SDL_FreeSurface(surface);
    for (Picture picture : {Picture::turned, Picture::upright}) {
        if (!saved || !numbers) break;
        Shown one = shown;
        one.picture = picture;
        const std::string name = "trisum_view-" + std::to_string(number_of(picture)) + ".csv";
        saved = add_text(save, numbers_of(one, window_width, window_height), name.c_str());
    }
    return saved && finish_pictures(save) ? 0 : 1;
}

// Picture 1, a wait, picture 2 over it, a wait.
void show_pictures(const Shown& shown) {
    const LatticeColours colours =
        make_colours(screen->format, shown.palette, shown.seed, shown.modulus);
    const auto picture = [&](Picture p) {
        const Lattice l =
            lattice_for(window_width, window_height, p, shown.modulus, shown.cell_size, &colours);
        return [l](const PixelRows& rows) { paint_lattice(rows, l); };
    };
    SDL_FillRect(screen, nullptr, colours.white);
    present_picture(picture(Picture::turned));
    // The other page too: picture 2 goes over picture 1.
    if (flips_pages(screen)) repaint_page(colours.white, picture(Picture::turned));
    wait_key_or_quit();
    present_picture(picture(Picture::upright));
    wait_key_or_quit();
}

}  // namespace
}  // namespace trisum

int main(int argc, char** argv) {
    using namespace trisum;
    return viewer::run<Shown>({program.name, read_command_line, save_pictures, trisum_window_icon,
                               show_pictures, explore_lattice},
                              argc, argv);
}
