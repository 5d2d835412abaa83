// The status area in a window, painted with SDL_ttf. Its layout, in rows from its top, is fixed
// (the text's font changes none of it):
//    0 ... 15  what is shown, one line of text
//   16 ... 18  the pointed residue's mark, above its stretch of the strip
//   19 ... 28  the legend's strip: the M colours in residue order
//   29 ... 31  the picked residue's mark, below its stretch
//   32 ... 47  the residue numbers, each centred under its stretch
//   48 ... 63  the entry being typed or the last message
// The strip spans columns margin ... W - margin - 1 (w = W - 2 margin columns); its column c
// shows residue floor(c M / w), so residue r's stretch is ceil(r w / M) ... ceil((r + 1) w / M)
// - 1. A mark covers its residue's stretch, widened about the stretch's middle to min_mark columns
// when narrower (and kept on the strip). Numbers are written for every residue while the stretch
// (w / M) is at least the widest number and a character more, else for the multiples of the
// smallest step 1, 2, 5, 10, 20, 50, ... for which the step's w / M is. Text lines start at
// `margin` and are cut, never wrapped, at W - margin.
#include "status_area.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "font_library.h"

namespace status {

namespace {

constexpr int area_height = 64;
constexpr int margin = 4;
constexpr int shown_top = 0;
constexpr int pointed_top = 16;
constexpr int strip_top = 19;
constexpr int picked_top = 29;
constexpr int numbers_top = 32;
constexpr int entry_top = 48;
constexpr int line_height = 16;
constexpr int mark_height = 3;
constexpr int strip_height = 10;
constexpr int min_mark = 5;
constexpr int font_size = 12;  // pixels to the em: DejaVu Sans Mono's lines are then 15 high
constexpr SDL_Color background{232, 232, 232, 0};
constexpr SDL_Color ink{0, 0, 0, 0};
// Rendered text kept for the next frames: the lines change with the pointer, and returning to a
// cell or a modulus finds its text here. Past this many the cache starts afresh.
constexpr std::size_t cache_limit = 512;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct Font {
    const FontLibrary* library = nullptr;
    TTF_Font* font = nullptr;
    std::vector<unsigned char> bytes;  // FreeType reads the face from here while it is open
    // Text rendered and converted to the format below, keyed by the width it was cut to and
    // the text.
    std::unordered_map<std::string, Surface> cache;
    SDL_PixelFormat format{};
};

Font& state() {
    static Font font;
    return font;
}

bool same_format(const SDL_PixelFormat& a, const SDL_PixelFormat& b) {
    return a.BitsPerPixel == b.BitsPerPixel && a.Rmask == b.Rmask && a.Gmask == b.Gmask &&
           a.Bmask == b.Bmask && a.palette == nullptr && b.palette == nullptr;
}

// The bytes of the first `count` characters of the UTF-8 `text`.
std::size_t prefix_bytes(const std::string& text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; i < text.size() && n < count; ++n) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xc0) == 0x80) ++i;
    }
    return i;
}

std::size_t characters(const std::string& text) {
    std::size_t n = 0;
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    return n;
}

int text_width(Font& f, const std::string& text) {
    int w = 0, h = 0;
    return f.library->size_utf8(f.font, text.c_str(), &w, &h) == 0 ? w : 0;
}

// `text` cut to its longest start of whole characters no wider than `width`.
std::string cut(Font& f, const std::string& text, int width) {
    if (text_width(f, text) <= width) return text;
    std::size_t low = 0, high = characters(text);  // low fits, high does not
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        if (text_width(f, text.substr(0, prefix_bytes(text, middle))) <= width)
            low = middle;
        else
            high = middle;
    }
    return text.substr(0, prefix_bytes(text, low));
}

// `text` rendered in the target's format, cut to `width`; nullptr for none.
SDL_Surface* rendered(Font& f, const SDL_Surface* target, const std::string& text, int width) {
    if (f.font == nullptr || text.empty() || width <= 0) return nullptr;
    if (!same_format(f.format, *target->format)) {
        f.cache.clear();
        f.format = *target->format;
        f.format.palette = nullptr;
    }
    std::string key = std::to_string(width);
    key += '\n';
    key += text;
    const auto found = f.cache.find(key);
    if (found != f.cache.end()) return found->second.get();
    if (f.cache.size() >= cache_limit) f.cache.clear();
    const std::string shown = cut(f, text, width);
    Surface made(shown.empty()
                     ? nullptr
                     : f.library->render_utf8_shaded(f.font, shown.c_str(), ink, background));
    Surface converted;
    if (made) converted.reset(SDL_ConvertSurface(made.get(), target->format, SDL_SWSURFACE));
    SDL_Surface* result = converted.get();
    f.cache.emplace(std::move(key), std::move(converted));
    return result;
}

void blit(SDL_Surface* text, SDL_Surface* target, int x, int y) {
    if (text == nullptr) return;
    SDL_Rect source{0, 0, static_cast<Uint16>(text->w),
                    static_cast<Uint16>(std::min(text->h, line_height))};
    SDL_Rect place{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(text, &source, target, &place);
}

void text_line(Font& f, SDL_Surface* target, int y, const std::string& text) {
    blit(rendered(f, target, text, target->w - 2 * margin), target, margin, y);
}

// ceil(r w / M) for r, w, M >= 0, M > 0.
int stretch_start(long long r, long long w, long long m) {
    return static_cast<int>((r * w + m - 1) / m);
}

struct Columns {
    int first, end;  // first ... end - 1, on the strip
};

Columns stretch(int residue, int w, int m) {
    return {stretch_start(residue, w, m), stretch_start(residue + 1LL, w, m)};
}

Columns mark_of(int residue, int w, int m) {
    Columns c = stretch(residue, w, m);
    if (c.end - c.first >= min_mark) return c;
    const int middle = (c.first + c.end) / 2;
    c.first = std::max(0, middle - min_mark / 2);
    c.end = std::min(w, c.first + min_mark);
    c.first = std::max(0, c.end - min_mark);
    return c;
}

void fill(SDL_Surface* target, int x, int y, int w, int h, Uint32 pixel) {
    SDL_Rect r{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
               static_cast<Uint16>(h)};
    SDL_FillRect(target, &r, pixel);
}

void strip(SDL_Surface* target, int top, const std::vector<SDL_Color>& colours, int w) {
    const int m = static_cast<int>(colours.size());
    std::vector<Uint32> pixels(colours.size());
    for (int r = 0; r < m; ++r)
        pixels[r] = SDL_MapRGB(target->format, colours[r].r, colours[r].g, colours[r].b);
    if (target->format->BytesPerPixel != 4) {
        for (int r = 0; r < m; ++r) {
            const Columns c = stretch(r, w, m);
            if (c.end > c.first)
                fill(target, margin + c.first, top, c.end - c.first, strip_height, pixels[r]);
        }
        return;
    }
    // One row made, then copied: a fill for each residue costs more where stretches are 1 wide.
    std::vector<Uint32> row(static_cast<std::size_t>(w));
    for (int c = 0; c < w; ++c)
        row[c] = pixels[static_cast<std::size_t>(static_cast<long long>(c) * m / w)];
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    for (int y = top; y < top + strip_height; ++y)
        std::memcpy(static_cast<Uint8*>(target->pixels) + y * target->pitch + 4 * margin,
                    row.data(), 4 * row.size());
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
}

void mark(SDL_Surface* target, int y, int residue, int w, int m) {
    if (residue < 0 || residue >= m) return;
    const Columns c = mark_of(residue, w, m);
    fill(target, margin + c.first, y, c.end - c.first, mark_height,
         SDL_MapRGB(target->format, ink.r, ink.g, ink.b));
}

// The step between numbers written under the strip: 1 while every one fits, else the smallest
// of 2, 5, 10, 20, 50, ... that leaves room for the widest and a character.
int number_step(Font& f, int w, int m) {
    const int room = text_width(f, std::to_string(m - 1)) + text_width(f, "0");
    for (long long step = 1;; step *= 10)
        for (const long long k : {step, 2 * step, 5 * step})
            if (k * w >= static_cast<long long>(room) * m || k >= m) return static_cast<int>(k);
}

void numbers(Font& f, SDL_Surface* target, int y, int w, int m) {
    if (f.font == nullptr) return;
    const int step = number_step(f, w, m);
    for (int r = 0; r < m; r += step) {
        SDL_Surface* text = rendered(f, target, std::to_string(r), target->w);
        if (text == nullptr) continue;
        const Columns c = stretch(r, w, m);
        const int left = margin + (c.first + c.end) / 2 - text->w / 2;
        blit(text, target, std::clamp(left, 0, std::max(0, target->w - text->w)), y);
    }
}

// The font at `path` opened into `f`, with its library; false with the reason in `why`, the
// library then closed again.
bool open_into(Font& f, const std::string& path, std::string& why) {
    const FontLibrary* library = font_library(why);
    if (library == nullptr) return false;
    if (library->init() != 0) {
        why = SDL_GetError();
        return false;
    }
    if (read_font_file(path, f.bytes, why)) {
        SDL_RWops* data = SDL_RWFromConstMem(f.bytes.data(), static_cast<int>(f.bytes.size()));
        f.font = data != nullptr ? library->open_font_rw(data, 1, font_size) : nullptr;
        if (f.font != nullptr) {
            f.library = library;
            return true;
        }
        why = SDL_GetError();
    }
    library->quit();
    f.bytes = {};
    return false;
}

}  // namespace

int height() { return area_height; }

void open_font(const char* program) {
    Font& f = state();
    if (f.font != nullptr) return;
    const std::string path = font_path();
    std::string why;
    if (open_into(f, path, why)) return;
    if (why.empty()) why = "not a font SDL_ttf reads";
    std::fprintf(stderr, "%s: cannot open the font %s: %s\n", program, path.c_str(), why.c_str());
}

void close_font() {
    Font& f = state();
    f.cache.clear();
    if (f.font != nullptr) {
        f.library->close_font(f.font);
        f.font = nullptr;
    }
    f.bytes.clear();
    f.bytes.shrink_to_fit();
    if (f.library != nullptr) f.library->quit();
    f.library = nullptr;
}

void show(SDL_Surface* target, int top, const Lines& lines, const Legend& legend) {
    Font& f = state();
    const SDL_Rect area{0, static_cast<Sint16>(top), static_cast<Uint16>(target->w), area_height};
    SDL_Rect clip_before;
    SDL_GetClipRect(target, &clip_before);
    SDL_SetClipRect(target, &area);  // nothing reaches outside the area's rows
    SDL_Rect whole = area;
    SDL_FillRect(target, &whole,
                 SDL_MapRGB(target->format, background.r, background.g, background.b));
    text_line(f, target, top + shown_top, lines.shown);
    const int w = target->w - 2 * margin;
    const int m = static_cast<int>(legend.colours.size());
    if (w > 0 && m > 0 && top >= 0 && top + area_height <= target->h) {
        strip(target, top + strip_top, legend.colours, w);
        mark(target, top + pointed_top, legend.pointed, w, m);
        mark(target, top + picked_top, legend.picked, w, m);
        numbers(f, target, top + numbers_top, w, m);
    }
    text_line(f, target, top + entry_top, lines.entry);
    SDL_SetClipRect(target, &clip_before);
}

}  // namespace status
