// The status area painted into an offscreen surface with the real font (DejaVu Sans Mono), and
// without one: where the legend's colours, marks and numbers go and where the text lines are
// cut, against the layout status_area.cpp documents, worked out here from its rules.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "status_area.h"

namespace {

// The layout: rows from the area's top, columns of an 800 pixel wide window.
constexpr int width = 800;
constexpr int area = 64;
constexpr int above = 10, below = 10;  // rows of the surface outside the area, left alone
constexpr int margin = 4;
constexpr int strip_width = width - 2 * margin;  // 792
constexpr int shown_rows[] = {0, 16}, pointed_rows[] = {16, 19}, strip_rows[] = {19, 29},
              picked_rows[] = {29, 32}, number_rows[] = {32, 48}, entry_rows[] = {48, 64};
constexpr int advance = 7;  // DejaVu Sans Mono's advance, 1233/2048 of the 12-pixel em, hinted
const SDL_Color background{232, 232, 232, 0};
const SDL_Color outside{255, 0, 255, 0};  // what the rows around the area hold before

const char* const font_file = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

SDL_Color rgb(int r, int g, int b) {
    return {static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b), 0};
}

// A palette whose colours tell residues apart and differ from the background and the ink.
std::vector<SDL_Color> palette(int m) {
    std::vector<SDL_Color> colours;
    colours.reserve(static_cast<std::size_t>(m));
    for (int r = 0; r < m; ++r) colours.push_back(rgb(20 + r % 200, 40 + r / 200 * 30, 90 + r % 7));
    return colours;
}

// ceil(r w / M), the first column of residue r's stretch on the strip.
int stretch_start(int r, int m) {
    return static_cast<int>((static_cast<long long>(r) * strip_width + m - 1) / m);
}

struct Span {
    int first, end;  // window columns first ... end - 1
};

Span stretch(int r, int m) {
    return {margin + stretch_start(r, m), margin + stretch_start(r + 1, m)};
}

// A number's columns: its width centred on the middle of its stretch.
Span number_span(int r, int m) {
    const Span s = stretch(r, m);
    const int w = advance * static_cast<int>(std::to_string(r).size());
    const int left = (s.first - margin + s.end - margin) / 2 + margin - w / 2;
    return {left, left + w};
}

// The advance of each character of `text` (UTF-8) but the spaces, from the left margin.
std::vector<Span> character_spans(const std::string& text) {
    std::vector<Span> spans;
    int column = 0;
    for (std::size_t i = 0; i < text.size(); ++column) {
        if (text[i] != ' ')
            spans.push_back({margin + column * advance, margin + (column + 1) * advance});
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xc0) == 0x80) ++i;
    }
    return spans;
}

class StatusArea : public ::testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, above + area + below, 32, 0xff0000,
                                       0xff00, 0xff, 0);
        ASSERT_NE(surface, nullptr);
        SDL_FillRect(surface, nullptr,
                     SDL_MapRGB(surface->format, outside.r, outside.g, outside.b));
        ASSERT_EQ(status::height(), area);
    }
    void TearDown() override {
        status::close_font();
        if (HasFailure()) {
            const std::string path =
                ::testing::TempDir() + "status_area-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bmp";
            SDL_SaveBMP(surface, path.c_str());
            std::printf("the painted surface: %s\n", path.c_str());
        }
        SDL_FreeSurface(surface);
        unsetenv("TRISUM_SUITE_FONT");
    }
    // Opens the font named, with the program "status_test"; what it said on standard error.
    std::string open(const char* file) {
        setenv("TRISUM_SUITE_FONT", file, 1);
        status::close_font();
        ::testing::internal::CaptureStderr();
        status::open_font("status_test");
        return ::testing::internal::GetCapturedStderr();
    }
    std::string show(const status::Lines& lines, const status::Legend& legend) {
        ::testing::internal::CaptureStderr();
        status::show(surface, above, lines, legend);
        return ::testing::internal::GetCapturedStderr();
    }
    SDL_Color at(int x, int row) const {  // row of the area
        const Uint32 p =
            static_cast<const Uint32*>(surface->pixels)[(above + row) * surface->pitch / 4 + x];
        return rgb(static_cast<int>(p >> 16 & 0xff), static_cast<int>(p >> 8 & 0xff),
                   static_cast<int>(p & 0xff));
    }
    static bool same(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
    // The columns of rows [rows[0], rows[1]) that hold anything but the background.
    std::vector<bool> inked(const int (&rows)[2]) const {
        std::vector<bool> columns(width, false);
        for (int y = rows[0]; y < rows[1]; ++y)
            for (int x = 0; x < width; ++x)
                if (!same(at(x, y), background)) columns[x] = true;
        return columns;
    }
    // Every column of `rows` holds only the background, except those in `spans`, which hold
    // something else each (all of their columns if `whole`, else at least one). A glyph may
    // reach `slack` columns past its advance (DejaVu's underscore does, by one).
    void expect_only(const int (&rows)[2], const std::vector<Span>& spans, bool whole,
                     const char* what, int slack = 0) {
        const std::vector<bool> columns = inked(rows);
        std::vector<bool> allowed(width, false);
        for (const Span& s : spans) {
            bool any = false, all = true;
            for (int x = std::max(0, s.first - slack); x < std::min(width, s.end + slack); ++x)
                allowed[x] = true;
            for (int x = s.first; x < s.end; ++x) {
                any = any || columns[x];
                all = all && columns[x];
            }
            EXPECT_TRUE(whole ? all : any)
                << what << ": columns " << s.first << " ... " << s.end - 1;
        }
        for (int x = 0; x < width; ++x)
            EXPECT_TRUE(allowed[x] || !columns[x]) << what << ": column " << x << " painted";
    }
    void expect_outside_untouched() const {
        for (int y = -above; y < area + below; ++y) {
            if (y == 0) y = area;
            for (int x = 0; x < width; ++x)
                ASSERT_TRUE(same(at(x, y), outside))
                    << "pixel (" << x << ", " << y << ") of the area";
        }
    }
    void expect_strip(const std::vector<SDL_Color>& colours) const {
        const int m = static_cast<int>(colours.size());
        for (int y = strip_rows[0]; y < strip_rows[1]; ++y)
            for (int x = 0; x < width; ++x) {
                const bool on_strip = x >= margin && x < width - margin;
                const SDL_Color expected =
                    on_strip ? colours[static_cast<std::size_t>((x - margin) * m / strip_width)]
                             : background;
                ASSERT_TRUE(same(at(x, y), expected)) << "strip pixel (" << x << ", " << y << ")";
            }
    }
    SDL_Surface* surface = nullptr;
};

TEST_F(StatusArea, PaintsTheStripInResidueOrderAndNothingOutsideItsRows) {
    for (const int m : {1, 2, 7, 250, 792, 1000}) {
        SCOPED_TRACE("M = " + std::to_string(m));
        ASSERT_EQ(open(font_file), "");
        show({"shown", "entry"}, {palette(m), -1, -1});
        expect_strip(palette(m));
        expect_outside_untouched();
        expect_only(pointed_rows, {}, true, "pointed marks, none pointed");
        expect_only(picked_rows, {}, true, "picked marks, none picked");
    }
}

TEST_F(StatusArea, StretchesOfSmallModuliAreTheirShareOfTheStrip) {
    // Worked out by hand: ceil(3 * 792 / 7) = 340, ceil(4 * 792 / 7) = 453.
    ASSERT_EQ(open(font_file), "");
    show({}, {palette(7), 3, -1});
    expect_only(pointed_rows, {{margin + 340, margin + 453}}, true, "residue 3 of 7");
    EXPECT_TRUE(same(at(margin + 339, strip_rows[0]), palette(7)[2]));
    EXPECT_TRUE(same(at(margin + 340, strip_rows[0]), palette(7)[3]));
    EXPECT_TRUE(same(at(margin + 452, strip_rows[0]), palette(7)[3]));
    EXPECT_TRUE(same(at(margin + 453, strip_rows[0]), palette(7)[4]));
}

TEST_F(StatusArea, MarksThePointedResidueAboveAndThePickedOneBelow) {
    struct Case {
        int m, residue;
        Span mark;  // window columns, from the layout's rule worked out by hand
        const char* why;
    };
    const Case cases[] = {
        {7, 0, {4, 4 + 114}, "the first stretch, ceil(792 / 7) = 114 wide"},
        {7, 6, {4 + 679, 796}, "the last stretch, from ceil(6 * 792 / 7) = 679"},
        {250, 100, {4 + 316, 4 + 321}, "316.8 ... 319.97: 317 ... 319, widened to 5 about 318"},
        {1000, 500, {4 + 394, 4 + 399}, "one column, 396, widened to 5 about it"},
        {1000, 4, {4 + 2, 4 + 7}, "no column of its own (3.17 ... 3.96), 5 about column 4"},
        {1000, 0, {4, 4 + 5}, "at the strip's start: kept on it"},
        {1000, 999, {796 - 5, 796}, "at the strip's end: kept on it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.residue) + " of " + std::to_string(c.m) + ": " + c.why);
        ASSERT_EQ(open(font_file), "");
        show({}, {palette(c.m), c.residue, -1});
        expect_only(pointed_rows, {c.mark}, true, "pointed");
        expect_only(picked_rows, {}, true, "picked, none");
        show({}, {palette(c.m), -1, c.residue});
        expect_only(pointed_rows, {}, true, "pointed, none");
        expect_only(picked_rows, {c.mark}, true, "picked");
        expect_outside_untouched();
    }
    // Both at once, on different residues, each in its own place.
    ASSERT_EQ(open(font_file), "");
    show({}, {palette(7), 1, 5});
    expect_only(pointed_rows, {stretch(1, 7)}, true, "pointed 1");
    expect_only(picked_rows, {stretch(5, 7)}, true, "picked 5");
}

TEST_F(StatusArea, WritesEveryNumberWhileTheyFitElseEvenlySpacedOnes) {
    struct Case {
        int m, step;
        const char* why;
    };
    // A number needs its width and a character's: (digits of M - 1) * 7 + 7 pixels, against
    // the stretch's 792 / M, else the smallest step of 1, 2, 5, 10, 20, 50, ... that gives it.
    const Case cases[] = {
        {2, 1, "396 each"},
        {7, 1, "113.1 each"},
        {25, 1, "31.7 each, 21 needed"},
        {37, 1, "21.4 each, 21 needed"},
        {38, 2, "20.8 each, 21 needed"},
        {99, 5, "8 each: 2 steps 16, 5 steps 40 of the 21 needed"},
        {100, 5, "7.9 each, 28 needed: 5 steps 39.6"},
        {250, 10, "3.2 each, 28 needed: 5 steps 15.8, 10 steps 31.7"},
        {1000, 50, "0.8 each, 28 needed: 20 steps 15.8, 50 steps 39.6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("M = " + std::to_string(c.m) + ": " + c.why);
        ASSERT_EQ(open(font_file), "");
        show({}, {palette(c.m), -1, -1});
        std::vector<Span> numbers;
        for (int r = 0; r < c.m; r += c.step) numbers.push_back(number_span(r, c.m));
        expect_only(number_rows, numbers, false, "numbers", 1);
    }
}

TEST_F(StatusArea, WritesTheLinesInTheirRowsAndCutsWhatIsTooLong) {
    ASSERT_EQ(open(font_file), "");
    const std::string shown = "(3, 5): T(3) + T(5) = 21 \xe2\x89\xa1 21", entry = "modulus: 97_";
    show({shown, entry}, {palette(7), -1, -1});
    // Every character but a space leaves ink in its advance; nothing falls outside them.
    expect_only(shown_rows, character_spans(shown), false, "shown", 1);
    expect_only(entry_rows, character_spans(entry), false, "entry", 1);
    expect_outside_untouched();

    // 792 / 7 = 113 characters fit; the 114th and on are cut, and nothing wraps to a next row.
    const std::string long_line(300, 'x');
    show({long_line, long_line}, {});
    expect_only(shown_rows, {{margin, margin + 113 * advance}}, false, "the long shown line");
    expect_only(entry_rows, {{margin, margin + 113 * advance}}, false, "the long entry");
    expect_only(
        shown_rows,
        {{margin, margin + 112 * advance}, {margin + 112 * advance, margin + 113 * advance}}, false,
        "its 113th character");
    expect_only(pointed_rows, {}, true, "no legend");
    expect_only(strip_rows, {}, true, "no legend");
    expect_only(number_rows, {}, true, "no legend");
    expect_outside_untouched();
}

TEST_F(StatusArea, RepaintsTheSameLinesTheSame) {
    // The second frame comes from the rendered text kept for it.
    ASSERT_EQ(open(font_file), "");
    const status::Lines lines{"trisum_view mod 25", "saved /tmp/a.png"};
    show(lines, {palette(25), 3, 4});
    std::vector<Uint32> first(
        static_cast<const Uint32*>(surface->pixels),
        static_cast<const Uint32*>(surface->pixels) + surface->h * surface->pitch / 4);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, outside.r, outside.g, outside.b));
    show({"another", "line"}, {palette(30), 1, -1});
    show(lines, {palette(25), 3, 4});
    const std::vector<Uint32> again(
        static_cast<const Uint32*>(surface->pixels),
        static_cast<const Uint32*>(surface->pixels) + surface->h * surface->pitch / 4);
    EXPECT_TRUE(first == again);
}

TEST_F(StatusArea, WithoutItsFontShowsTheColoursAndSaysSoOnce) {
    struct Case {
        std::string file, why;
    };
    const std::string folder = ::testing::TempDir();
    const std::string not_a_font = folder + "status_area-not-a-font-" + std::to_string(::getpid());
    {
        std::FILE* f = std::fopen(not_a_font.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("not a font\n", f);
        std::fclose(f);
    }
    const Case cases[] = {
        {"/nonexistent/DejaVuSansMono.ttf", "No such file or directory"},
        {"/", "Is a directory"},
        {not_a_font, ""},  // SDL_ttf's own words
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string said = open(c.file.c_str());
        const std::string start = "status_test: cannot open the font " + c.file + ": ";
        EXPECT_EQ(said.compare(0, start.size(), start), 0) << said;
        if (!c.why.empty()) {
            EXPECT_EQ(said, start + c.why + "\n");
        }
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_GT(said.size(), start.size() + 1) << "no reason given";
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_EQ(show({"shown", "entry"}, {palette(7), 2, 5}), "")
                << "said again while painting";
        expect_strip(palette(7));
        expect_only(pointed_rows, {stretch(2, 7)}, true, "pointed");
        expect_only(picked_rows, {stretch(5, 7)}, true, "picked");
        expect_only(shown_rows, {}, true, "no text");
        expect_only(number_rows, {}, true, "no numbers");
        expect_only(entry_rows, {}, true, "no text");
        expect_outside_untouched();
    }
    std::remove(not_a_font.c_str());
}

}  // namespace
