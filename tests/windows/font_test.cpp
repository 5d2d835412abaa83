// SDL_ttf and FreeType as the Windows build links them, with the font that ships beside the
// programs: it opens, has the readout's signs, and lays text out in its fixed advance.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <windows.h>

#include <string>

namespace {

// The font is copied beside the programs and this test.
std::string font_path() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of("\\/") + 1) + "DejaVuSansMono.ttf";
}

class Font : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        font = TTF_OpenFont(font_path().c_str(), 14);
        ASSERT_NE(font, nullptr) << font_path() << ": " << TTF_GetError();
    }
    void TearDown() override {
        if (font != nullptr) TTF_CloseFont(font);
        TTF_Quit();
    }
    TTF_Font* font = nullptr;
};

TEST_F(Font, HasTheReadoutsSigns) {
    EXPECT_EQ(TTF_FontFaceIsFixedWidth(font), 1);
    EXPECT_STREQ(TTF_FontFaceFamilyName(font), "DejaVu Sans Mono");
    for (const Uint16 sign : {0x2261 /* ≡ */, 0x00b2 /* ² */, 0x2212 /* − */})
        EXPECT_NE(TTF_GlyphIsProvided(font, sign), 0) << std::hex << sign;
}

// UTF-8 read as characters, not bytes: every character one advance wide, as the font is fixed.
TEST_F(Font, LaysTextOutInItsAdvance) {
    int advance = 0;
    ASSERT_EQ(TTF_GlyphMetrics(font, 'M', nullptr, nullptr, nullptr, nullptr, &advance), 0);
    ASSERT_GT(advance, 0);
    const struct {
        const char* text;
        int characters;
    } cases[] = {
        {"(3, 5): T(3) + T(5) = 21", 24},
        {"(3, 5): T(3) + T(5) = 21 \u2261 21", 29},
        {"(1\u00b2 + 3\u00b2 - 1)/4 = 2", 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int w = 0, h = 0;
        ASSERT_EQ(TTF_SizeUTF8(font, c.text, &w, &h), 0) << TTF_GetError();
        EXPECT_EQ(w, c.characters * advance);
        EXPECT_GE(h, 12);
        SDL_Color white = {255, 255, 255, 0};
        SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, c.text, white);
        ASSERT_NE(drawn, nullptr) << TTF_GetError();
        EXPECT_EQ(drawn->w, w);
        SDL_FreeSurface(drawn);
    }
}

}  // namespace
