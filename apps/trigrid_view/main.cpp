// trigrid_view: (T(i) + T(j)) mod 191 on a 191 x 191 grid in grey levels, beside the same grid
// in black and white by the parity of the residue.
#include "canvas.h"
#include "grid.h"

int main(int, char**) {
    if (!open_screen("trigrid_view")) return 1;
    int tri_residue[residue_modulus];
    paint_first_picture(tri_residue);
    SDL_Flip(screen);  // grid 1 is shown at once; grid 2 follows without a wait
    paint_second_picture(tri_residue, flips_pages(screen));
    SDL_Flip(screen);
    wait_key_or_quit();
    return 0;
}
