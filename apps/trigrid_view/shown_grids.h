// What trigrid_view's window shows, as the command line and the keys and the mouse of explore
// mode set it.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "explore.h"
#include "grid.h"

namespace trigrid {

/// The farthest the grids' corner goes from the window's either way, in pixels.
constexpr int max_origin = 1000000000;

struct ShownGrids {
    int modulus;
    int cell_size;
    int left = grey_grid_x, top = grid_y;  ///< the grey grid's top-left corner; the parity grid
                                           ///< follows it
    int picked = -1;                       ///< the residue picked out, -1 for none
};

/// Paints both grids on white into rows 0 ... height - 1 and columns 0 ... width - 1 of
/// `target` (clipped to it), in colours mapped to its format, the residue picked out faded as
/// it is.
void paint_shown(SDL_Surface* target, const ShownGrids& shown, int width, int height);

/// paint_shown over the whole of `target`.
inline void paint_shown(SDL_Surface* target, const ShownGrids& shown) {
    paint_shown(target, shown, target->w, target->h);
}

/// Carries out an explore command for a width x height picture area; true if `shown` changed.
/// A change of modulus drops a picked residue that it leaves without cells.
bool apply(ShownGrids& shown, explore::Command command, int width, int height);

/// One wheel step about pixel (x, y): the cells one pixel larger (`step` +1) or smaller (-1),
/// the grids moved so that the cell under (x, y) stays under it, at the same fraction of its
/// width and height (rounded down). The cell is that of the parity grid from its left edge on,
/// else the grey grid's, counted on beyond the grid where no cell is. At the smallest and the
/// largest cell size, or where the corner would pass max_origin, nothing changes and the result
/// is false.
bool zoom(ShownGrids& shown, int step, int x, int y);

/// Puts the grey grid's corner at (left, top); true if it moved. Kept within max_origin.
bool move_to(ShownGrids& shown, long long left, long long top);

/// "trigrid_view: mod M, cell C"; with `pointer` over a cell, " | " and what that cell holds,
/// as "(3, 5): T(3) + T(5) = 21 ≡ 21" (", odd" or ", even" added in the parity grid).
std::string title_of(const ShownGrids& shown, const int* pointer);

/// "trigrid_view-m<M>-c<C>[-<W>x<H>][-at<x>,<y>][-h<r>]": the size only when not 800 x 600, the
/// grey grid's corner only when not (10, 10), the picked residue only when there is one; no
/// extension.
std::string file_name_of(const ShownGrids& shown, int width, int height);

/// The numbers behind a width x height picture area (see grid_numbers).
std::string numbers_of(const ShownGrids& shown, int width, int height);

/// trigrid_view in explore mode: the grids and what the keys, the wheel, drags and clicks do
/// to them.
class ExplorePicture : public explore::Picture {
public:
    explicit ExplorePicture(const ShownGrids& shown) : shown_(shown) {}
    const ShownGrids& shown() const { return shown_; }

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
    ShownGrids shown_;
    int held_x_ = 0, held_y_ = 0;  // where a drag holds the pointer, from the grey grid's corner
};

/// Explore mode in the open window, starting from `shown`; `s` saves into `folder`.
int explore_grids(ShownGrids shown, const char* folder);

}  // namespace trigrid
