// A tool for the wine tests: window_titles.exe writes the title of every visible top-level
// window, as GetWindowTextW reads it, in UTF-8, one a line; window_titles.exe --close PREFIX
// asks each window whose title begins with PREFIX to close (WM_CLOSE), as its close box does.
#include <cwchar>
#include <string>

#include <windows.h>

namespace {

struct Request {
    const wchar_t* close_prefix;  // null: only list the titles
    std::string listed;
};

std::string utf8(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string bytes(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), length, nullptr,
                        nullptr);
    return bytes;
}

BOOL CALLBACK visit(HWND window, LPARAM context) {
    // EnumWindows hands back the pointer it was given as an LPARAM.
    auto& request = *reinterpret_cast<Request*>(context);  // NOLINT(performance-no-int-to-ptr)
    if (!IsWindowVisible(window)) return TRUE;
    std::wstring title(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    title.resize(std::size_t(GetWindowTextW(window, title.data(), int(title.size()))));
    if (title.empty()) return TRUE;
    if (request.close_prefix == nullptr)
        request.listed += utf8(title) + "\n";
    else if (title.rfind(request.close_prefix, 0) == 0)
        PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    Request request{nullptr, {}};
    if (count == 3 && std::wcscmp(args[1], L"--close") == 0) request.close_prefix = args[2];
    EnumWindows(visit, reinterpret_cast<LPARAM>(&request));
    // The bytes as they are: the C runtime's text mode would add CRs.
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), request.listed.data(), DWORD(request.listed.size()),
              &written, nullptr);
    LocalFree(args);
    return 0;
}
