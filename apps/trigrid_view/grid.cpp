#include "grid.h"

#include <initializer_list>
#include <type_traits>

#include "faded.h"
#include "floor_div.h"

namespace trigrid {

namespace {

// Both addends are below the modulus, so one subtraction reduces the sum.
int reduce_once(int value, int modulus) { return value > modulus - 1 ? value - modulus : value; }

using DefaultSide = std::integral_constant<int, default_cell_size>;

// The cells of a grid at `origin` along one axis that lie at least partly in 0 ... extent - 1:
// first ... last (none where last < first).
struct Span {
    int first, last;
};
Span cells_within(int origin, int side, int cells, int extent) {
    const int first = floor_div(-origin, side), last = floor_div(extent - 1 - origin, side);
    return {first < 0 ? 0 : first, last > cells - 1 ? cells - 1 : last};
}

// The grid's loops, column by column, over the cells in `across` x `down`: cell (i, j) in
// colour(k), k its residue, written by cell(x0, y0, value) at its top-left pixel. Out of line,
// so that the loops of each writer (see paint_grid) get all the registers to themselves.
template <class Colour, class Cell>
[[gnu::noinline]] void each_grid_cell(const Grid& grid, Span across, Span down, Colour colour,
                                      Cell cell) {
    int tri_residue[max_modulus];
    build_tri_residue(grid.modulus, tri_residue);
    // In locals: a pixel store, of an unsigned int, might change the grid's ints for all the
    // compiler knows.
    const int cells = grid.modulus, side = grid.cell_size;
    const int origin_x = grid.origin_x, origin_y = grid.origin_y;
    for (int i = across.first; i <= across.last; ++i)
        for (int j = down.first; j <= down.last; ++j)
            cell(origin_x + side * i, origin_y + side * j,
                 colour(reduce_once(tri_residue[j] + tri_residue[i], cells)));
}

// Where the surface holds the whole grid its bounds are checked here, once, and every cell is
// plain stores; otherwise only the cells at least partly on the surface are visited, each
// checked.
template <class Side, class Colour>
void paint_cells(const PixelRows& rows, const Grid& grid, Side side, Colour colour) {
    const int extent = grid.cell_size * grid.modulus;
    const Span all{0, grid.modulus - 1};
    if (holds_block(rows, grid.origin_x, grid.origin_y, extent, extent))
        each_grid_cell(grid, all, all, colour, [rows, side](int x0, int y0, Uint32 value) {
            store_cell(rows, x0, y0, side, value);
        });
    else
        each_grid_cell(grid, cells_within(grid.origin_x, grid.cell_size, grid.modulus, rows.w),
                       cells_within(grid.origin_y, grid.cell_size, grid.modulus, rows.h), colour,
                       [rows, side](int x0, int y0, Uint32 value) {
                           plot_cell_at(rows, x0, y0, side, value);
                       });
}

template <class Colour>
void paint_with_side(const PixelRows& rows, const Grid& grid, Colour colour) {
    if (grid.cell_size == default_cell_size)
        paint_cells(rows, grid, DefaultSide{}, colour);
    else
        paint_cells(rows, grid, grid.cell_size, colour);
}

}  // namespace

GridColours make_grid_colours(const SDL_PixelFormat* format, int modulus) {
    GridColours c{};
    c.white = SDL_MapRGB(format, 255, 255, 255);
    c.black = SDL_MapRGB(format, 0, 0, 0);
    // Multiplying first keeps the fraction: 3 * 255 / 190 = 4, where 3 / 190 * 255 = 0.
    for (int i = 0; i < modulus && i < max_modulus; ++i) {
        const Uint8 g = grey_level(i, modulus);
        c.grey[i] = SDL_MapRGB(format, g, g, g);
    }
    return c;
}

void pick_out(GridColours& colours, const SDL_PixelFormat* format, int modulus, int picked) {
    for (int k = 0; k < modulus && k < max_modulus; ++k)
        if (k != picked) colours.grey[k] = faded(format, colours.grey[k]);
    colours.picked = picked;
    colours.faded_white = faded(format, colours.white);
    colours.faded_black = faded(format, colours.black);
}

Grid grey_grid(int modulus, int cell_size, const GridColours* colours, int left, int top) {
    return {GridKind::grey, modulus, cell_size, left, top, colours};
}

Grid parity_grid(int modulus, int cell_size, const GridColours* colours, int left, int top) {
    return {GridKind::parity, modulus, cell_size, left + cell_size * modulus + 10, top, colours};
}

void build_tri_residue(int modulus, int tri_residue[max_modulus]) {
    tri_residue[0] = 0;
    for (int n = 1; n < modulus; ++n) tri_residue[n] = reduce_once(tri_residue[n - 1] + n, modulus);
}

void paint_grid(const PixelRows& rows, const Grid& grid) {
    const Uint32* const grey = grid.colours->grey;
    const Uint32 white = grid.colours->white, black = grid.colours->black;
    const int picked = grid.colours->picked;
    if (grid.kind == GridKind::grey)
        paint_with_side(rows, grid, [grey](int k) { return grey[k]; });
    else if (picked < 0)
        // The parity of the residue, not of T(i) + T(j): taking away an odd modulus flips it.
        paint_with_side(rows, grid, [white, black](int k) { return k % 2 ? white : black; });
    else
        paint_with_side(rows, grid,
                        [white, black, picked, other_white = grid.colours->faded_white,
                         other_black = grid.colours->faded_black](int k) {
                            if (k == picked) return k % 2 ? white : black;
                            return k % 2 ? other_white : other_black;
                        });
}

void paint_grids(const PixelRows& rows, int modulus, int cell_size, const GridColours& colours,
                 int dx, int dy) {
    fill_rows(rows, colours.white);
    for (Grid grid :
         {grey_grid(modulus, cell_size, &colours), parity_grid(modulus, cell_size, &colours)}) {
        grid.origin_x += dx;
        grid.origin_y += dy;
        paint_grid(rows, grid);
    }
}

GridReading grid_cell_under(int modulus, int cell_size, int x, int y, int left, int top) {
    for (const Grid& grid : {grey_grid(modulus, cell_size, nullptr, left, top),
                             parity_grid(modulus, cell_size, nullptr, left, top)}) {
        const int i = floor_div(x - grid.origin_x, cell_size);
        const int j = floor_div(y - grid.origin_y, cell_size);
        if (i < 0 || j < 0 || i >= modulus || j >= modulus) continue;
        const long long value =
            (static_cast<long long>(i) * (i + 1) + static_cast<long long>(j) * (j + 1)) / 2;
        return {true, grid.kind, i, j, value, static_cast<int>(value % modulus)};
    }
    return {};
}

std::string grid_numbers(int modulus, int cell_size, int left, int top, int width, int height) {
    const Span grey = cells_within(left, cell_size, modulus, width);
    const Span parity = cells_within(left + cell_size * modulus + 10, cell_size, modulus, width);
    const Span down = cells_within(top, cell_size, modulus, height);
    int tri_residue[max_modulus];
    build_tri_residue(modulus, tri_residue);
    std::string csv = "i,j,value,residue\n";
    for (int j = down.first; j <= down.last; ++j) {
        const long long tj = static_cast<long long>(j) * (j + 1) / 2;
        for (int i = 0; i < modulus; ++i) {
            if ((i < grey.first || i > grey.last) && (i < parity.first || i > parity.last))
                continue;
            const long long value = static_cast<long long>(i) * (i + 1) / 2 + tj;
            csv += std::to_string(i) + ',' + std::to_string(j) + ',' + std::to_string(value) + ',' +
                   std::to_string(reduce_once(tri_residue[i] + tri_residue[j], modulus)) + '\n';
        }
    }
    return csv;
}

int fitting_cell_size(int width, int height, int modulus) {
    const int across = (width - 30) / (2 * modulus);  // 10 + grid + 10 + grid + 10
    const int down = (height - 20) / modulus;
    int c = across < down ? across : down;
    if (c > max_cell_size) c = max_cell_size;
    return c < min_cell_size ? min_cell_size : c;
}

}  // namespace trigrid
