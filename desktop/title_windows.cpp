// The window's title on Windows. SDL 1.2 hands it to Windows through the ANSI code page, which
// has no ≡ and, in most locales, no ²: the text goes to the window as UTF-16 instead.
#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

#include <windows.h>

#include "desktop.h"

namespace {

std::wstring utf16(const std::string& text) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int wide = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring converted(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, converted.data(), wide);
    return converted;
}

}  // namespace

void set_title(const std::string& title) {
    // SDL keeps the caption for SDL_WM_GetCaption; the window's text then replaces its lossy copy.
    SDL_WM_SetCaption(title.c_str(), title.c_str());
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (SDL_GetWMInfo(&wm) != 1 || wm.window == nullptr) return;
    // Not SetWindowTextW: SDL's window procedure is an ANSI one, and Windows would hand it the
    // text converted to the code page. It passes WM_SETTEXT on to the default procedure
    // anyway, whose Unicode one keeps the text as it is.
    const std::wstring text = utf16(title);
    DefWindowProcW(wm.window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}
