// The status area in a web page: the page's own text and legend beside the canvas (web/viewer.js
// draws them), so the canvas keeps the picture area's size and no font is opened.
#include <emscripten.h>

#include <vector>

#include "status_area.h"

namespace {

// `colours`: `count` values 0xRRGGBB by residue. The page may have no status area (a page of
// its own around the program): then nothing is shown.
EM_JS(void, show_on_page,
      (const char* shown, const char* entry, const Uint32* colours, int count, int pointed,
       int picked),
      {
          var show = Module['show_status'];
          if (!show) return;
          show(UTF8ToString(shown), UTF8ToString(entry),
               Array.from(HEAPU32.subarray(colours >> 2, (colours >> 2) + count)), pointed, picked);
      });

}  // namespace

namespace status {

int height() { return 0; }

void open_font(const char*) {}  // the page's fonts are the browser's

void close_font() {}

void show(SDL_Surface*, int, const Lines& lines, const Legend& legend) {
    std::vector<Uint32> colours;
    colours.reserve(legend.colours.size());
    for (const SDL_Color& c : legend.colours)
        colours.push_back(static_cast<Uint32>(c.r) << 16 | static_cast<Uint32>(c.g) << 8 | c.b);
    show_on_page(lines.shown.c_str(), lines.entry.c_str(), colours.data(),
                 static_cast<int>(colours.size()), legend.pointed, legend.picked);
}

}  // namespace status
