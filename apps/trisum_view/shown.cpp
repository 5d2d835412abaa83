#include "shown.h"

#include "desktop.h"
#include "floor_div.h"

namespace trisum {

namespace {

// A number in a formula, in parentheses where it is negative: (-3)².
std::string term(int n) { return n < 0 ? "(" + std::to_string(n) + ")" : std::to_string(n); }

// The place under pixel (x, y) of a lattice laid out for a width x height area at cells of
// `cell`: the lattice's centre does not depend on the cell size.
LatticeCell place_at(int x, int y, int width, int height, int cell) {
    return {floor_div(x - width / 2, cell), floor_div(height / 2 - y, cell)};
}

// The offset that puts lattice cell `cell` at place `place` into (dx, dy); false where it would
// pass max_offset.
bool offset_for(LatticeCell cell, LatticeCell place, int& dx, int& dy) {
    const long long x = static_cast<long long>(cell.x) - place.x;
    const long long y = static_cast<long long>(cell.y) - place.y;
    if (x < -max_offset || x > max_offset || y < -max_offset || y > max_offset) return false;
    dx = static_cast<int>(x);
    dy = static_cast<int>(y);
    return true;
}

}  // namespace

Lattice lattice_of(const Shown& shown, int width, int height, const LatticeColours* colours) {
    Lattice l = lattice_for(width, height, shown.picture, shown.modulus, shown.cell_size, colours);
    l.offset_x = shown.dx;
    l.offset_y = shown.dy;
    return l;
}

void paint_shown(SDL_Surface* target, const Shown& shown, int width, int height) {
    LatticeColours colours = make_colours(target->format, shown.palette, shown.seed, shown.modulus);
    if (shown.picked >= 0) pick_out(colours, target->format, shown.modulus, shown.picked);
    PixelRows rows = rows_of(target);
    if (width < rows.w) rows.w = width;
    if (height < rows.h) rows.h = height;
    paint_shown_lattice(rows, lattice_of(shown, width, height, &colours));
}

bool apply(Shown& shown, explore::Command command, int width, int height) {
    using explore::Command;
    const Shown before = shown;
    const auto fit = [&](int modulus) {
        return period_cell_size(width, height, shown.picture, modulus);
    };
    if (!explore::step_numbers(command, shown.modulus, {min_modulus, max_modulus}, shown.cell_size,
                               {min_cell_size, max_cell_size}, fit)) {
        switch (command) {
            case Command::switch_picture: shown.picture = other(shown.picture); break;
            case Command::seed_up: ++shown.seed; break;  // unsigned: past the largest comes 0
            case Command::seed_down: --shown.seed; break;
            case Command::switch_palette:
                shown.palette = shown.palette == PaletteKind::random ? PaletteKind::cyclic
                                                                     : PaletteKind::random;
                break;
            default: return false;
        }
    }
    if (shown.picked >= shown.modulus) shown.picked = -1;
    return shown.picture != before.picture || shown.modulus != before.modulus ||
           shown.seed != before.seed || shown.palette != before.palette ||
           shown.cell_size != before.cell_size || shown.picked != before.picked;
}

bool zoom(Shown& shown, int step, int x, int y, int width, int height) {
    const int cell = explore::stepped(shown.cell_size, step, min_cell_size, max_cell_size);
    int dx = 0, dy = 0;
    if (cell == shown.cell_size || !offset_for(cell_at(shown, x, y, width, height),
                                               place_at(x, y, width, height, cell), dx, dy))
        return false;
    shown.cell_size = cell;
    shown.dx = dx;
    shown.dy = dy;
    return true;
}

LatticeCell cell_at(const Shown& shown, int x, int y, int width, int height) {
    const LatticeCell place = place_at(x, y, width, height, shown.cell_size);
    return {place.x + shown.dx, place.y + shown.dy};
}

bool put_cell_at(Shown& shown, LatticeCell cell, int x, int y, int width, int height) {
    int dx = 0, dy = 0;
    if (!offset_for(cell, place_at(x, y, width, height, shown.cell_size), dx, dy) ||
        (dx == shown.dx && dy == shown.dy))
        return false;
    shown.dx = dx;
    shown.dy = dy;
    return true;
}

std::string title_of(const Shown& shown, int width, int height, const int* pointer) {
    std::string title = "trisum_view: picture " + std::to_string(number_of(shown.picture)) +
                        ", mod " + std::to_string(shown.modulus) + ", seed " +
                        std::to_string(shown.seed) + ", cell " + std::to_string(shown.cell_size);
    if (shown.palette == PaletteKind::cyclic) title += ", cyclic";
    if (pointer == nullptr) return title;
    const CellReading r =
        cell_under(lattice_of(shown, width, height, nullptr), pointer[0], pointer[1]);
    if (!r.painted) return title;
    const std::string x = term(r.cx), y = term(r.cy);
    title += " | (" + std::to_string(r.cx) + ", " + std::to_string(r.cy) + "): ";
    if (shown.picture == Picture::turned)
        title += "(" + x + "² + " + y + "² - 1)/4";
    else
        title += "T(" + std::to_string(r.cx) + ") + T(" + std::to_string(r.cy) + ")";
    return title + " = " + std::to_string(r.value) + " ≡ " + std::to_string(r.residue);
}

std::string file_name_of(const Shown& shown, int width, int height) {
    std::string name = "trisum_view-" + std::to_string(number_of(shown.picture)) + "-m" +
                       std::to_string(shown.modulus);
    // The cyclic palette does not depend on the seed: two names for one picture would be one
    // too many.
    if (shown.palette == PaletteKind::random) name += "-s" + std::to_string(shown.seed);
    name += "-c" + std::to_string(shown.cell_size);
    if (shown.palette == PaletteKind::cyclic) name += "-cyclic";
    if (width != window_width || height != window_height)
        name += "-" + std::to_string(width) + "x" + std::to_string(height);
    if (shown.dx != 0 || shown.dy != 0)
        name += "-at" + std::to_string(shown.dx) + "," + std::to_string(shown.dy);
    if (shown.picked >= 0) name += "-h" + std::to_string(shown.picked);
    return name;
}

std::string numbers_of(const Shown& shown, int width, int height) {
    return lattice_numbers(lattice_of(shown, width, height, nullptr));
}

void ExplorePicture::paint(SDL_Surface* target, int width, int height) const {
    paint_shown(target, shown_, width, height);
}

bool ExplorePicture::apply(explore::Command command, int width, int height) {
    return trisum::apply(shown_, command, width, height);
}

std::optional<explore::Bounds> ExplorePicture::range(explore::Number number) const {
    switch (number) {
        case explore::Number::modulus: return explore::Bounds{min_modulus, max_modulus};
        case explore::Number::cell: return explore::Bounds{min_cell_size, max_cell_size};
        case explore::Number::seed: return explore::Bounds{0, 0xffffffffLL};
    }
    return std::nullopt;
}

long long ExplorePicture::value(explore::Number number) const {
    switch (number) {
        case explore::Number::modulus: return shown_.modulus;
        case explore::Number::cell: return shown_.cell_size;
        case explore::Number::seed: return shown_.seed;
    }
    return 0;
}

bool ExplorePicture::set(explore::Number number, long long value) {
    const std::optional<explore::Bounds> bounds = range(number);
    if (!bounds || value < bounds->min || value > bounds->max || this->value(number) == value)
        return false;
    switch (number) {
        case explore::Number::modulus:
            shown_.modulus = static_cast<int>(value);
            if (shown_.picked >= shown_.modulus) shown_.picked = -1;
            break;
        case explore::Number::cell: shown_.cell_size = static_cast<int>(value); break;
        case explore::Number::seed: shown_.seed = static_cast<unsigned>(value); break;
    }
    return true;
}

bool ExplorePicture::zoom(int step, int x, int y, int width, int height) {
    return trisum::zoom(shown_, step, x, y, width, height);
}

void ExplorePicture::begin_drag(int x, int y, int width, int height) {
    held_ = cell_at(shown_, x, y, width, height);
}

bool ExplorePicture::drag_to(int x, int y, int width, int height) {
    return put_cell_at(shown_, held_, x, y, width, height);
}

bool ExplorePicture::home() {
    if (shown_.dx == 0 && shown_.dy == 0) return false;
    shown_.dx = shown_.dy = 0;
    return true;
}

int ExplorePicture::residue_at(int x, int y, int width, int height) const {
    const CellReading r = cell_under(lattice_of(shown_, width, height, nullptr), x, y);
    return r.painted ? r.residue : -1;
}

bool ExplorePicture::set_picked(int residue) {
    if (residue < -1 || residue >= shown_.modulus || residue == shown_.picked) return false;
    shown_.picked = residue;
    return true;
}

std::string ExplorePicture::title(const int* pointer, int width, int height) const {
    return title_of(shown_, width, height, pointer);
}

std::vector<SDL_Color> ExplorePicture::legend() const {
    Rgb rgb[max_modulus];
    make_palette(shown_.palette, shown_.seed, shown_.modulus, rgb);
    std::vector<SDL_Color> colours(static_cast<std::size_t>(shown_.modulus));
    for (std::size_t k = 0; k < colours.size(); ++k) colours[k] = {rgb[k].r, rgb[k].g, rgb[k].b, 0};
    return colours;
}

std::string ExplorePicture::file_name(int width, int height) const {
    return file_name_of(shown_, width, height);
}

std::string ExplorePicture::numbers(int width, int height) const {
    return numbers_of(shown_, width, height);
}

int explore_lattice(Shown shown, const char* folder) {
    ExplorePicture picture(shown);
    return explore::run("trisum_view", picture, folder);
}

}  // namespace trisum
