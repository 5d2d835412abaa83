// SDL_ttf loaded with dlopen when explore mode opens its font, so that a viewer that never
// opens one maps neither it nor FreeType.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "font_library.h"
#include "library_symbol.h"

namespace status {

namespace {

constexpr const char library_name[] = "libSDL_ttf-2.0.so.0";
constexpr const char debian_font[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

bool load(FontLibrary& f, std::string& why) {
    // Kept once loaded: the process ends soon after the font is closed, and unloading FreeType
    // early gains nothing.
    void* library = ::dlopen(library_name, RTLD_NOW | RTLD_LOCAL);
    if (library != nullptr && take_symbol(library, "TTF_Init", f.init) &&
        take_symbol(library, "TTF_Quit", f.quit) &&
        take_symbol(library, "TTF_OpenFontRW", f.open_font_rw) &&
        take_symbol(library, "TTF_CloseFont", f.close_font) &&
        take_symbol(library, "TTF_FontHeight", f.font_height) &&
        take_symbol(library, "TTF_SizeUTF8", f.size_utf8) &&
        take_symbol(library, "TTF_RenderUTF8_Shaded", f.render_utf8_shaded))
        return true;
    const char* error = ::dlerror();
    why = std::string("cannot load SDL_ttf: ") + (error != nullptr ? error : library_name);
    return false;
}

// The file fontconfig matches to DejaVu Sans Mono (where the font is not at Debian's path), or
// "" where fontconfig is missing or matches nothing. Its library is loaded only for this, and
// only if present: the package needs none of it.
std::string fontconfig_match() {
    void* library = ::dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return "";
    // fontconfig's types, opaque here, and the values used: FcMatchPattern, FcResultMatch.
    using Pattern = void;
    using Config = void;
    Config* (*init)() = nullptr;
    Pattern* (*parse)(const unsigned char*) = nullptr;
    int (*substitute)(Config*, Pattern*, int) = nullptr;
    void (*default_substitute)(Pattern*) = nullptr;
    Pattern* (*match)(Config*, Pattern*, int*) = nullptr;
    int (*get_string)(const Pattern*, const char*, int, unsigned char**) = nullptr;
    void (*destroy)(Pattern*) = nullptr;
    void (*destroy_config)(Config*) = nullptr;
    std::string file;
    if (take_symbol(library, "FcInitLoadConfigAndFonts", init) &&
        take_symbol(library, "FcNameParse", parse) &&
        take_symbol(library, "FcConfigSubstitute", substitute) &&
        take_symbol(library, "FcDefaultSubstitute", default_substitute) &&
        take_symbol(library, "FcFontMatch", match) &&
        take_symbol(library, "FcPatternGetString", get_string) &&
        take_symbol(library, "FcPatternDestroy", destroy) &&
        take_symbol(library, "FcConfigDestroy", destroy_config)) {
        Config* config = init();
        Pattern* wanted = config != nullptr
                              ? parse(reinterpret_cast<const unsigned char*>("DejaVu Sans Mono"))
                              : nullptr;
        if (wanted != nullptr) {
            substitute(config, wanted, 0);
            default_substitute(wanted);
            int result = 0;
            Pattern* found = match(config, wanted, &result);
            unsigned char* name = nullptr;
            if (found != nullptr && get_string(found, "file", 0, &name) == 0 && name != nullptr)
                file = reinterpret_cast<const char*>(name);
            if (found != nullptr) destroy(found);
            destroy(wanted);
        }
        if (config != nullptr) destroy_config(config);
    }
    ::dlclose(library);
    return file;
}

}  // namespace

const FontLibrary* font_library(std::string& why) { return loaded_once(load, why); }

std::string font_path() {
    const char* chosen = std::getenv("TRISUM_SUITE_FONT");
    if (chosen != nullptr && chosen[0] != '\0') return chosen;
    if (::access(debian_font, R_OK) == 0) return debian_font;
    const std::string matched = fontconfig_match();
    return matched.empty() ? debian_font : matched;
}

bool read_font_file(const std::string& path, std::vector<unsigned char>& bytes, std::string& why) {
    return read_and_close(std::fopen(path.c_str(), "rb"), bytes, why);
}

}  // namespace status
