// A build without SDL_ttf (a Windows build whose prefix lacks it): no font opens, and the
// status area shows the legend's colours without text.
#include "font_library.h"

namespace status {

const FontLibrary* font_library(std::string& why) {
    why = "this build has no SDL_ttf";
    return nullptr;
}

std::string font_path() { return "DejaVuSansMono.ttf"; }

bool read_font_file(const std::string&, std::vector<unsigned char>&, std::string& why) {
    why = "this build has no SDL_ttf";
    return false;
}

}  // namespace status
