// What trisum_view's window shows, as the command line and the keys and the mouse of explore
// mode set it.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "explore.h"
#include "pattern.h"

namespace trisum {

/// The largest offset either way: the values of the cells shown stay far inside long long.
constexpr int max_offset = 1000000000;

struct Shown {
    Picture picture;
    int modulus;
    unsigned seed;
    PaletteKind palette;
    int cell_size;
    /// The lattice cell shown where cell (0, 0) sits at the start (see Lattice's offset); the
    /// places painted stay those of the picture without an offset.
    int dx = 0, dy = 0;
    int picked = -1;  ///< the residue picked out, -1 for none
};

/// What the window shows of `shown` in a width x height picture area.
Lattice lattice_of(const Shown& shown, int width, int height, const LatticeColours* colours);

/// Paints `shown` as the window shows it, laid out for a width x height picture area, into
/// rows 0 ... height - 1 and columns 0 ... width - 1 of `target` (clipped to it), in colours
/// mapped to its format, the residue picked out faded as it is (see paint_shown_lattice).
void paint_shown(SDL_Surface* target, const Shown& shown, int width, int height);

/// paint_shown over the whole of `target`.
inline void paint_shown(SDL_Surface* target, const Shown& shown) {
    paint_shown(target, shown, target->w, target->h);
}

/// Carries out an explore command for a width x height picture area; true if `shown` changed.
/// `f` sets the cell size to period_cell_size for the picture shown. A change of modulus drops
/// a picked residue that it leaves without cells.
bool apply(Shown& shown, explore::Command command, int width, int height);

/// One wheel step about pixel (x, y): the cell size one larger (`step` +1) or smaller (-1), and
/// the offset such that the lattice cell under (x, y) stays under it (exact for every pixel, as
/// the offset is whole cells and the places are laid out about the same centre). At the
/// smallest and the largest cell size, or where the offset would pass max_offset, nothing
/// changes and the result is false.
bool zoom(Shown& shown, int step, int x, int y, int width, int height);

/// The lattice cell under pixel (x, y), painted or not.
struct LatticeCell {
    int x, y;
};
LatticeCell cell_at(const Shown& shown, int x, int y, int width, int height);

/// Moves the lattice so that `cell` lies under pixel (x, y); true if the offset changed. Kept
/// within max_offset.
bool put_cell_at(Shown& shown, LatticeCell cell, int x, int y, int width, int height);

/// "trisum_view: picture P, mod M, seed S, cell C" (", cyclic" added for that palette); with
/// `pointer` over a painted cell of a width x height picture area, " | " and what that cell
/// holds, as "(3, 5): T(3) + T(5) = 21 ≡ 21" (the lattice cell, offset included).
std::string title_of(const Shown& shown, int width, int height, const int* pointer);

/// "trisum_view-<P>-m<M>[-s<S>]-c<C>[-cyclic][-<W>x<H>][-at<dx>,<dy>][-h<r>]": the seed only for
/// the random palette, the size only when not 800 x 600, the offset only when not (0, 0), the
/// picked residue only when there is one; no extension.
std::string file_name_of(const Shown& shown, int width, int height);

/// The numbers behind what the picture area shows (see lattice_numbers).
std::string numbers_of(const Shown& shown, int width, int height);

/// trisum_view in explore mode: the picture and what the keys, the wheel, drags and clicks do
/// to it.
class ExplorePicture : public explore::Picture {
public:
    explicit ExplorePicture(const Shown& shown) : shown_(shown) {}
    const Shown& shown() const { return shown_; }

    void paint(SDL_Surface* target, int width, int height) const override;
    bool apply(explore::Command command, int width, int height) override;
    std::optional<explore::Bounds> range(explore::Number number) const override;
    long long value(explore::Number number) const override;
    bool set(explore::Number number, long long value) override;
    bool zoom(int step, int x, int y, int width, int height) override;
    void begin_drag(int x, int y, int width, int height) override;
    bool drag_to(int x, int y, int width, int height) override;
    bool home() override;
    int residue_at(int x, int y, int width, int height) const override;
    int picked() const override { return shown_.picked; }
    bool set_picked(int residue) override;
    std::string title(const int* pointer, int width, int height) const override;
    std::vector<SDL_Color> legend() const override;
    std::string file_name(int width, int height) const override;
    std::string numbers(int width, int height) const override;

private:
    Shown shown_;
    LatticeCell held_{0, 0};  // the lattice cell a drag holds under the pointer
};

/// Explore mode in the open window, starting from `shown`; `s` saves into `folder`.
int explore_lattice(Shown shown, const char* folder);

}  // namespace trisum
