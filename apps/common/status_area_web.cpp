// The status area in a web page: the page's own text beside the canvas. For now nothing is
// handed to the page, and the window adds no rows below the picture.
#include "status_area.h"

namespace status {

int height() { return 0; }
void open_font(const char*) {}
void close_font() {}
void show(SDL_Surface*, int, const Lines&, const Legend&) {}

}  // namespace status
