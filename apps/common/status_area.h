// The status area of explore mode, below the picture: what is shown and the cell under the
// pointer, a legend of the palette, and the entry being typed or the last message. In a window
// it is painted with SDL_ttf; in a web page it is the page's own text beside the canvas.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace status {

/// The status area's height in pixels below the picture area: what the window adds to its
/// height in explore mode (0 in a web page, whose status area is beside the canvas).
int height();

/// The legend: the palette by residue, the residue under the pointer and the one picked out
/// (-1 for none).
struct Legend {
    std::vector<SDL_Color> colours;
    int pointed = -1;
    int picked = -1;
};

/// The text lines: what is shown and the cell under the pointer (as the title says it), and
/// the entry being typed ("modulus: 97_") or the last message ("saved <path>", a range).
struct Lines {
    std::string shown;
    std::string entry;
};

/// Opens the font the text is drawn in: TRISUM_SUITE_FONT's file if set, else DejaVu Sans Mono
/// (at Debian's path, else fontconfig's). Without one, says "<program>: cannot open the font
/// <path>: <why>" once on standard error; the area then shows the legend's colours without
/// text. Call once the window is open.
void open_font(const char* program);

/// Closes the font and its library: before SDL shuts down.
void close_font();

/// Shows `lines` and `legend` in the status area: in a window, painted into rows
/// top ... top + height() - 1 of `target` (its whole width), nothing else touched; in a web
/// page, handed to the page.
void show(SDL_Surface* target, int top, const Lines& lines, const Legend& legend);

}  // namespace status
