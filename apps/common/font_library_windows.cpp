// SDL_ttf linked into the programs (the Windows build links its libraries whole), and the font
// shipped beside them.
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "font_library.h"

namespace status {

namespace {

std::wstring wide(const std::string& text) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring result(n > 0 ? static_cast<std::size_t>(n) : 1, L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &result[0], n);
    result.resize(std::wcslen(result.c_str()));
    return result;
}

std::string utf8(const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string result(n > 0 ? static_cast<std::size_t>(n) : 1, '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &result[0], n, nullptr, nullptr);
    result.resize(std::strlen(result.c_str()));
    return result;
}

}  // namespace

const FontLibrary* font_library(std::string&) {
    static const FontLibrary functions{
        TTF_Init,       TTF_Quit,     TTF_OpenFontRW,       TTF_CloseFont,
        TTF_FontHeight, TTF_SizeUTF8, TTF_RenderUTF8_Shaded};
    return &functions;
}

std::string font_path() {
    const wchar_t* chosen = _wgetenv(L"TRISUM_SUITE_FONT");
    if (chosen != nullptr && chosen[0] != L'\0') return utf8(chosen);
    std::wstring program(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            GetModuleFileNameW(nullptr, &program[0], static_cast<DWORD>(program.size()));
        if (n < program.size()) {
            program.resize(n);
            break;
        }
        program.resize(2 * program.size());
    }
    const std::size_t slash = program.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? L"." : program.substr(0, slash);
    return utf8(folder + L"\\DejaVuSansMono.ttf");
}

bool read_font_file(const std::string& path, std::vector<unsigned char>& bytes, std::string& why) {
    std::FILE* file = _wfopen(wide(path).c_str(), L"rb");
    if (file == nullptr) {
        why = std::strerror(errno);
        return false;
    }
    bytes.clear();
    unsigned char block[1 << 16];
    std::size_t n;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0)
        bytes.insert(bytes.end(), block, block + n);
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) why = std::strerror(error);
    return !failed;
}

}  // namespace status
