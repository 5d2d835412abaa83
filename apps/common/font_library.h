// What the status area needs of the system to draw text: SDL_ttf's functions, reached through a
// table so that on Linux the library (and FreeType under it) is loaded only when a font is
// opened, and the font file, found and read where the platform keeps it.
#pragma once

#include <SDL.h>

#if __has_include(<SDL_ttf.h>)
#include <SDL_ttf.h>
#else
// A build without SDL_ttf (font_library_absent.cpp): the declarations the table is made of.
extern "C" {
struct TTF_Font;  // opaque, as in SDL_ttf.h
int TTF_Init(void);
void TTF_Quit(void);
TTF_Font* TTF_OpenFontRW(SDL_RWops* src, int freesrc, int ptsize);
void TTF_CloseFont(TTF_Font* font);
int TTF_FontHeight(const TTF_Font* font);
int TTF_SizeUTF8(TTF_Font* font, const char* text, int* w, int* h);
SDL_Surface* TTF_RenderUTF8_Shaded(TTF_Font* font, const char* text, SDL_Color fg, SDL_Color bg);
}
#endif

#include <string>
#include <vector>

namespace status {

/// The SDL_ttf functions the status area calls.
struct FontLibrary {
    decltype(&TTF_Init) init;
    decltype(&TTF_Quit) quit;
    decltype(&TTF_OpenFontRW) open_font_rw;
    decltype(&TTF_CloseFont) close_font;
    decltype(&TTF_FontHeight) font_height;
    decltype(&TTF_SizeUTF8) size_utf8;
    decltype(&TTF_RenderUTF8_Shaded) render_utf8_shaded;
};

/// SDL_ttf's functions, loaded at the first call and kept for the process; nullptr, with the
/// reason in `why`, when the library cannot be loaded.
const FontLibrary* font_library(std::string& why);

/// The font file to draw in: TRISUM_SUITE_FONT's if set and not empty, else DejaVu Sans Mono
/// where the platform keeps it (Debian's path, else the file fontconfig matches to it where
/// fontconfig is installed; on Windows beside the programs).
std::string font_path();

/// The whole of the file at `path` (UTF-8) in `bytes`; false with the system's reason in `why`.
bool read_font_file(const std::string& path, std::vector<unsigned char>& bytes, std::string& why);

}  // namespace status
