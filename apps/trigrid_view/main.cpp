// trigrid_view: (T(i) + T(j)) mod 191 on a 191 x 191 grid in grey levels, beside the same grid
// in black and white by the parity of the residue.
#include "canvas.h"
#include "grid.h"
#include "icon.h"

int main(int, char**) {
    if (!open_screen("trigrid_view", trigrid_window_icon)) return 1;
    const Uint32 white = SDL_MapRGB(screen->format, 255, 255, 255);
    SDL_FillRect(screen, nullptr, white);
    int tri_residue[residue_modulus];
    build_tri_residue(tri_residue);
    build_grey_ramp();

    const auto grey_grid = [&] { paint_grey_grid(tri_residue); };
    present_picture(grey_grid);  // grid 1 is shown at once; grid 2 follows without a wait
    if (flips_pages(screen)) repaint_page(white, grey_grid);  // while the ramp is still whole
    use_black_and_white();
    present_picture([&] { paint_parity_grid(tri_residue); });
    wait_key_or_quit();
    close_screen();
    return 0;
}
