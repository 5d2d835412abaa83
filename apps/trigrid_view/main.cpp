// trigrid_view: (T(i) + T(j)) mod 191 on a 191 x 191 grid in grey levels, beside the same grid
// in black and white by the parity of the residue. The modulus and the cell size come from the
// command line, and so do a folder to save the picture in instead, or explore mode, where keys
// change the picture.
#include "canvas.h"
#include "command_line.h"
#include "desktop.h"
#include "grid.h"
#include "trigrid_icon.h"
#include "picture_surface.h"
#include "png_file.h"
#include "shown_grids.h"
#include "viewer_main.h"

namespace trigrid {
namespace {

constexpr command_line::Program program{
    "trigrid_view",
    "Show (T(i) + T(j)) mod M, where T(n) = n(n + 1)/2, on an M x M grid in M grey\n"
    "levels, beside the same grid in black and white by the parity of the residue,\n"
    "until a key is pressed or the window is closed.\n",
    "if no window can be opened or the picture cannot be written"};

using Settings = viewer::Settings<ShownGrids>;

Settings read_command_line(int argc, char** argv) {
    // The table below holds every default and range; the reader stores the defaults here first.
    unsigned long long modulus = 0, cell = 0;
    const char* save_folder = nullptr;
    bool explore = false, numbers = false;
    const command_line::Option options[] = {
        command_line::number_option("modulus", "M", &modulus,
                                    {min_modulus, max_modulus, default_modulus},
                                    "M from {min} to {max} (default: {default})"),
        command_line::number_option(
            "cell", "C", &cell, {min_cell_size, max_cell_size, default_cell_size},
            "cells of C x C pixels, C from {min} to {max} (default: {default})"),
        command_line::folder_option("save", "DIR", &save_folder,
                                    "open no window: write the picture to DIR/trigrid_view.png\n"
                                    "(800 x 600, RGB) and end"),
        command_line::flag_option("explore", &explore,
                                  "keep the window open and let keys and the mouse change\n"
                                  "the picture: Up/Down modulus +-1, Page Up/Down +-10,\n"
                                  "digits a modulus, c a cell size (Enter sets), +/- cell\n"
                                  "size, f the largest cells that fit, a/A sweep the modulus\n"
                                  "up/down, the wheel zooms, a drag moves, a click picks a\n"
                                  "residue (h drops it), Home back to the start, s save, e\n"
                                  "the numbers as CSV (into the --save DIR, else the current\n"
                                  "folder), q or Escape end; the window can be resized"),
        command_line::flag_option("numbers", &numbers,
                                  "with --save: also write the numbers behind the picture as\n"
                                  "CSV, DIR/trigrid_view.csv (one line for each cell in the\n"
                                  "picture, top row first)"),
    };
    command_line::parse(argc, argv, program, options);
    viewer::check_numbers(program, numbers, save_folder, explore);
    return {{static_cast<int>(modulus), static_cast<int>(cell)}, save_folder, explore, numbers};
}

// Both grids painted as in the window into a surface of their own and written to `folder`,
// with `numbers` their CSV file too, the two only together; no display is needed.
int save_grids(const ShownGrids& shown, const char* folder, bool numbers) {
    SDL_Surface* surface = make_picture_surface(program.name);
    if (surface == nullptr) return 1;
    paint_shown(surface, shown);
    PictureSave save{program.name, folder};
    bool saved = add_picture(save, surface, "trigrid_view.png");
    SDL_FreeSurface(surface);
    if (saved && numbers)
        saved = add_text(save, numbers_of(shown, window_width, window_height), "trigrid_view.csv");
    return saved && finish_pictures(save) ? 0 : 1;
}

// The grey grid shown at once, the parity grid added without a wait, then the one wait.
void show_grids(const ShownGrids& shown) {
    const GridColours colours = make_grid_colours(screen->format, shown.modulus);
    const Grid grey = grey_grid(shown.modulus, shown.cell_size, &colours);
    const Grid parity = parity_grid(shown.modulus, shown.cell_size, &colours);
    const auto paint = [](const Grid& grid) {
        return [&grid](const PixelRows& rows) { paint_grid(rows, grid); };
    };
    SDL_FillRect(screen, nullptr, colours.white);
    present_picture(paint(grey));
    if (flips_pages(screen)) repaint_page(colours.white, paint(grey));
    present_picture(paint(parity));
    wait_key_or_quit();
}

}  // namespace
}  // namespace trigrid

int main(int argc, char** argv) {
    using namespace trigrid;
    return viewer::run<ShownGrids>({program.name, read_command_line, save_grids,
                                    trigrid_window_icon, show_grids, explore_grids},
                                   argc, argv);
}
