// The two lattice pictures of trisum_view, each painted from a description of what it shows
// into any target: the window, a saved picture, an icon.
#pragma once

#include <SDL.h>

#include <string>

#include "canvas.h"

namespace trisum {

constexpr int default_modulus = 25;
constexpr int min_modulus = 2;
constexpr int max_modulus = 250;
constexpr int default_cell_size = 7;
constexpr int min_cell_size = 1;
constexpr int max_cell_size = 60;

enum class PaletteKind {
    random,  ///< three rand() draws per residue after srand(seed)
    cyclic,  ///< hues evenly round the OKLCH circle, neighbouring residues neighbouring hues
};

/// The two pictures, numbered as the title and the saved files number them.
enum class Picture {
    turned = 1,   ///< the lattice turned by 45 degrees, with a diamond
    upright = 2,  ///< the lattice in its plain position, with a square
};

/// 1 or 2.
inline int number_of(Picture picture) { return static_cast<int>(picture); }

/// The other picture.
inline Picture other(Picture picture) {
    return picture == Picture::turned ? Picture::upright : Picture::turned;
}

/// The colours of a picture, mapped to one pixel format.
struct LatticeColours {
    Uint32 white;               // the background
    Uint32 black;               // the frame lines
    Uint32 cells[max_modulus];  // by residue; entries from the modulus on are unused
};

struct Rgb {
    Uint8 r, g, b;
};

/// Residue k's colour of the random palette: after srand(seed), three rand() draws for each
/// entry up to k, blue, green, red, each % 250 (so no colour can be the white background).
/// `out` receives entries 0 ... modulus - 1.
void random_palette(unsigned seed, int modulus, Rgb out[]);

/// The same palette from glibc's sequence of rand() whatever the C library (Windows' rand()
/// draws other numbers): for colours that must be those of the Linux build everywhere.
void glibc_random_palette(unsigned seed, int modulus, Rgb out[]);

/// Residue k's colour of the cyclic palette: OKLCH lightness 0.75, chroma 0.12, hue 360° k / M,
/// through OKLab and linear sRGB to sRGB, rounded to 8 bits.
Rgb cyclic_colour(int k, int modulus);

/// White, black and `palette`'s first `modulus` colours, mapped with `format`.
LatticeColours map_colours(const SDL_PixelFormat* format, const Rgb palette[], int modulus);

/// The palette of `kind` for `modulus` residues into out[0] ... out[modulus - 1].
void make_palette(PaletteKind kind, unsigned seed, int modulus, Rgb out[]);

/// White, black and the palette for `modulus` residues, mapped with `format`.
LatticeColours make_colours(const SDL_PixelFormat* format, PaletteKind kind, unsigned seed,
                            int modulus);

/// Residue k's colour faded to a quarter of its strength over white, for every k but `picked`:
/// what shows where else the picked residue occurs. The frame colours stay.
void pick_out(LatticeColours& colours, const SDL_PixelFormat* format, int modulus, int picked);

/// One picture. The place (px, py) is the cell_size x cell_size block whose bottom-left pixel is
/// (centre_x + cell_size * px, centre_y - cell_size * py): px grows to the right, py upwards.
/// It shows lattice cell (px + offset_x, py + offset_y); the frame is drawn about the corner of
/// lattice cell (0, 0). Which places are painted does not depend on the offset: picture 1 those
/// with |px| < columns, |py| < rows, picture 2 those with -columns <= px < columns,
/// -rows <= py < rows. Without an offset each picture mirrors the quadrant 0 <= x < columns,
/// 0 <= y < rows.
struct Lattice {
    Picture picture;  // turned: cells with odd cx + cy by (cx^2 + cy^2 - 1) / 4, and a diamond;
                      // upright: every cell by T(cx) + T(cy), and a square
    int modulus;
    const LatticeColours* colours;
    int cell_size;
    int centre_x, centre_y;
    int columns, rows;
    int offset_x = 0, offset_y = 0;  // the lattice cell at place (0, 0)
};

/// The picture as laid out on a width x height surface: centred, with a margin of at least 50
/// pixels left and right and 20 above and below (at 800 x 600 and cell size 7, 50 x 40 cells a
/// quadrant).
Lattice lattice_for(int width, int height, Picture picture, int modulus, int cell_size,
                    const LatticeColours* colours);

/// Screen x of the left column and y of the top row of place (cx, cy) (lattice cell (cx, cy)
/// where there is no offset).
inline int cell_left(const Lattice& l, int cx) { return l.centre_x + l.cell_size * cx; }
inline int cell_top(const Lattice& l, int cy) {
    return l.centre_y - l.cell_size * cy - (l.cell_size - 1);
}

/// Writes cell (cx, cy) of `l` into `rows`; pixels off the surface are left out.
inline void plot_cell(const PixelRows& rows, const Lattice& l, int cx, int cy, Uint32 value) {
    plot_cell_at(rows, cell_left(l, cx), cell_top(l, cy), l.cell_size, value);
}

/// The picture's cells and then its frame, over what `rows` holds; nothing off the surface is
/// touched. Picture 1 paints the places whose lattice cell (x, y) has x + y odd, by
/// (x^2 + y^2 - 1) / 4, and a diamond with vertices 25 cells from the corner of cell (0, 0);
/// picture 2 every place, by T(x) + T(y), and a square of side 2 * (87 * cell / 7) + 1 about
/// that corner.
void paint_lattice(const PixelRows& rows, const Lattice& l);

/// The picture as the window shows it: white, then picture 1, then for picture 2 that picture
/// over picture 1.
void paint_shown_lattice(const PixelRows& rows, const Lattice& l);

/// What the cell under pixel (x, y) shows: its lattice indices (offset included), whether the
/// picture paints it, the value it is coloured by ((cx^2 + cy^2 - 1) / 4 in picture 1, T(cx) +
/// T(cy) in picture 2) and that value's residue.
struct CellReading {
    int cx, cy;
    bool painted;
    long long value;
    int residue;
};
CellReading cell_under(const Lattice& l, int x, int y);

/// The period of `picture`'s colours in cells along each axis: 2M in picture 1 (the turned
/// lattice repeats after 2M cells along an axis for every M), M for odd M and 2M for even M in
/// picture 2.
int period_of(Picture picture, int modulus);

/// The largest cell size (1 ... max_cell_size) at which the places of a width x height lattice
/// hold a whole period of `picture` in each direction: 2 floor((W/2 - 50) / C) >= P and
/// 2 floor((H/2 - 20) / C) >= P; 1 where none does.
int period_cell_size(int width, int height, Picture picture, int modulus);

/// The numbers behind what the window shows of `l` as CSV: "x,y,value,residue", then one line
/// for each painted place of `l.picture` (in picture 2 its own cells, which cover every cell of
/// picture 1 beneath them), top row first, left to right: the lattice cell, its value and the
/// value's residue. Every line ends in a newline.
std::string lattice_numbers(const Lattice& l);

}  // namespace trisum
