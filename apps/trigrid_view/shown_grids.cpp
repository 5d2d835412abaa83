#include "shown_grids.h"

#include "desktop.h"
#include "floor_div.h"

namespace trigrid {

namespace {

// The place along one axis that keeps the cell under `pointer`, with its corner at `corner` at
// cells of `side`, under it at cells of `new_side`, at the same fraction of the cell.
long long zoomed_corner(int pointer, int corner, int side, int new_side) {
    const long long cell = floor_div(pointer - corner, side);
    const long long within = pointer - corner - cell * side;  // 0 ... side - 1
    return pointer - cell * new_side - within * new_side / side;
}

}  // namespace

void paint_shown(SDL_Surface* target, const ShownGrids& shown, int width, int height) {
    GridColours colours = make_grid_colours(target->format, shown.modulus);
    if (shown.picked >= 0) pick_out(colours, target->format, shown.modulus, shown.picked);
    PixelRows rows = rows_of(target);
    if (width < rows.w) rows.w = width;
    if (height < rows.h) rows.h = height;
    paint_grids(rows, shown.modulus, shown.cell_size, colours, shown.left - grey_grid_x,
                shown.top - grid_y);
}

bool apply(ShownGrids& shown, explore::Command command, int width, int height) {
    const ShownGrids before = shown;
    const auto fit = [&](int modulus) { return fitting_cell_size(width, height, modulus); };
    if (!explore::step_numbers(command, shown.modulus, {min_modulus, max_modulus}, shown.cell_size,
                               {min_cell_size, max_cell_size}, fit))
        return false;
    if (shown.picked >= shown.modulus) shown.picked = -1;
    return shown.modulus != before.modulus || shown.cell_size != before.cell_size;
}

bool zoom(ShownGrids& shown, int step, int x, int y) {
    const int side = shown.cell_size;
    const int new_side = explore::stepped(side, step, min_cell_size, max_cell_size);
    if (new_side == side) return false;
    // The parity grid's corner moves with the cells: from its left edge on, it is the one held.
    const int parity_left = shown.left + side * shown.modulus + 10;
    const bool parity = x >= parity_left;
    const long long corner = zoomed_corner(x, parity ? parity_left : shown.left, side, new_side);
    const long long left =
        parity ? corner - static_cast<long long>(new_side) * shown.modulus - 10 : corner;
    const long long top = zoomed_corner(y, shown.top, side, new_side);
    if (left < -max_origin || left > max_origin || top < -max_origin || top > max_origin)
        return false;
    shown.cell_size = new_side;
    move_to(shown, left, top);
    return true;
}

bool move_to(ShownGrids& shown, long long left, long long top) {
    const auto within = [](long long v) {
        return static_cast<int>(v < -max_origin ? -max_origin : v > max_origin ? max_origin : v);
    };
    const ShownGrids before = shown;
    shown.left = within(left);
    shown.top = within(top);
    return shown.left != before.left || shown.top != before.top;
}

std::string title_of(const ShownGrids& shown, const int* pointer) {
    std::string title = "trigrid_view: mod " + std::to_string(shown.modulus) + ", cell " +
                        std::to_string(shown.cell_size);
    if (pointer == nullptr) return title;
    const GridReading r = grid_cell_under(shown.modulus, shown.cell_size, pointer[0], pointer[1],
                                          shown.left, shown.top);
    if (!r.in_grid) return title;
    const std::string i = std::to_string(r.i), j = std::to_string(r.j);
    title += " | (" + i + ", " + j + "): T(" + i + ") + T(" + j + ") = " + std::to_string(r.value) +
             " ≡ " + std::to_string(r.residue);
    if (r.kind == GridKind::parity) title += r.residue % 2 ? ", odd" : ", even";
    return title;
}

std::string file_name_of(const ShownGrids& shown, int width, int height) {
    std::string name =
        "trigrid_view-m" + std::to_string(shown.modulus) + "-c" + std::to_string(shown.cell_size);
    if (width != window_width || height != window_height)
        name += "-" + std::to_string(width) + "x" + std::to_string(height);
    if (shown.left != grey_grid_x || shown.top != grid_y)
        name += "-at" + std::to_string(shown.left) + "," + std::to_string(shown.top);
    if (shown.picked >= 0) name += "-h" + std::to_string(shown.picked);
    return name;
}

std::string numbers_of(const ShownGrids& shown, int width, int height) {
    return grid_numbers(shown.modulus, shown.cell_size, shown.left, shown.top, width, height);
}

void ExplorePicture::paint(SDL_Surface* target, int width, int height) const {
    paint_shown(target, shown_, width, height);
}

bool ExplorePicture::apply(explore::Command command, int width, int height) {
    return trigrid::apply(shown_, command, width, height);
}

std::optional<explore::Bounds> ExplorePicture::range(explore::Number number) const {
    switch (number) {
        case explore::Number::modulus: return explore::Bounds{min_modulus, max_modulus};
        case explore::Number::cell: return explore::Bounds{min_cell_size, max_cell_size};
        case explore::Number::seed: return std::nullopt;  // the grey ramp has no seed
    }
    return std::nullopt;
}

long long ExplorePicture::value(explore::Number number) const {
    switch (number) {
        case explore::Number::modulus: return shown_.modulus;
        case explore::Number::cell: return shown_.cell_size;
        case explore::Number::seed: return 0;
    }
    return 0;
}

bool ExplorePicture::set(explore::Number number, long long value) {
    const std::optional<explore::Bounds> bounds = range(number);
    if (!bounds || value < bounds->min || value > bounds->max || this->value(number) == value)
        return false;
    if (number == explore::Number::modulus) {
        shown_.modulus = static_cast<int>(value);
        if (shown_.picked >= shown_.modulus) shown_.picked = -1;
    } else {
        shown_.cell_size = static_cast<int>(value);
    }
    return true;
}

bool ExplorePicture::zoom(int step, int x, int y, int, int) {
    return trigrid::zoom(shown_, step, x, y);
}

void ExplorePicture::begin_drag(int x, int y, int, int) {
    held_x_ = x - shown_.left;
    held_y_ = y - shown_.top;
}

bool ExplorePicture::drag_to(int x, int y, int, int) {
    return move_to(shown_, static_cast<long long>(x) - held_x_,
                   static_cast<long long>(y) - held_y_);
}

bool ExplorePicture::home() { return move_to(shown_, grey_grid_x, grid_y); }

int ExplorePicture::residue_at(int x, int y, int, int) const {
    const GridReading r =
        grid_cell_under(shown_.modulus, shown_.cell_size, x, y, shown_.left, shown_.top);
    return r.in_grid ? r.residue : -1;
}

bool ExplorePicture::set_picked(int residue) {
    if (residue < -1 || residue >= shown_.modulus || residue == shown_.picked) return false;
    shown_.picked = residue;
    return true;
}

std::string ExplorePicture::title(const int* pointer, int, int) const {
    return title_of(shown_, pointer);
}

std::vector<SDL_Color> ExplorePicture::legend() const {
    std::vector<SDL_Color> colours;
    for (int k = 0; k < shown_.modulus; ++k) {
        const Uint8 g = grey_level(k, shown_.modulus);
        colours.push_back({g, g, g, 0});
    }
    return colours;
}

std::string ExplorePicture::file_name(int width, int height) const {
    return file_name_of(shown_, width, height);
}

std::string ExplorePicture::numbers(int width, int height) const {
    return numbers_of(shown_, width, height);
}

int explore_grids(ShownGrids shown, const char* folder) {
    ExplorePicture picture(shown);
    return explore::run("trigrid_view", picture, folder);
}

}  // namespace trigrid
