// "<viewer> explore.exe": starts <viewer>.exe from its own folder with --explore and whatever
// arguments it was given, waits for it and ends with its status. A program without a console:
// the viewer, a console program, gets none either, so Explorer shows its window alone.
#include <string>

#include <windows.h>

namespace {

constexpr const wchar_t* viewer = VIEWER;

// The command line after the program's own name, as Windows splits it off: a quoted name ends
// at the next quote, a plain one at the first blank.
const wchar_t* arguments_after_name(const wchar_t* line) {
    if (*line == L'"') {
        for (++line; *line != L'\0' && *line != L'"';) ++line;
        if (*line == L'"') ++line;
    } else {
        while (*line != L'\0' && *line != L' ' && *line != L'\t') ++line;
    }
    while (*line == L' ' || *line == L'\t') ++line;
    return line;
}

// The folder this program is in, with its trailing backslash.
std::wstring own_folder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0) return L"";
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(2 * path.size());
    }
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

std::wstring system_message(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message =
        length > 0 ? std::wstring(text, length) : L"error " + std::to_wstring(error);
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L' ' || message.back() == L'.'))
        message.pop_back();
    return message;
}

// "<viewer> explore: <what>" on standard error where there is one (a console, a file, a pipe);
// started from Explorer there is none, and a message box says it.
void report(const std::wstring& what) {
    const std::wstring line = std::wstring(viewer) + L" explore: " + what;
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0, written = 0;
    if (err == nullptr || err == INVALID_HANDLE_VALUE) {
        MessageBoxW(nullptr, line.c_str(), (std::wstring(viewer) + L" explore").c_str(),
                    MB_OK | MB_ICONERROR);
    } else if (GetConsoleMode(err, &mode)) {
        WriteConsoleW(err, (line + L"\n").c_str(), DWORD(line.size() + 1), &written, nullptr);
    } else {
        const std::wstring text = line + L"\r\n";
        const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr,
                                               0, nullptr, nullptr);
        std::string bytes(std::size_t(length), '\0');
        WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), length,
                            nullptr, nullptr);
        WriteFile(err, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    }
}

// One of this program's standard handles as the viewer inherits it, or null where it has none.
HANDLE inheritable(DWORD which) {
    HANDLE own = GetStdHandle(which), copy = nullptr;
    if (own == nullptr || own == INVALID_HANDLE_VALUE) return nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &copy, 0, TRUE,
                         DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy;
}

}  // namespace

int main() {
    const std::wstring path = own_folder() + viewer + L".exe";
    std::wstring command = L"\"" + path + L"\" --explore";
    if (const wchar_t* rest = arguments_after_name(GetCommandLineW()); *rest != L'\0')
        command += std::wstring(L" ") + rest;

    // The viewer writes where this program would (a console's redirection, a test's pipe);
    // from Explorer nowhere, and the viewer then opens NUL for itself.
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.hStdInput = inheritable(STD_INPUT_HANDLE);
    start.hStdOutput = inheritable(STD_OUTPUT_HANDLE);
    start.hStdError = inheritable(STD_ERROR_HANDLE);
    const bool handles = start.hStdInput || start.hStdOutput || start.hStdError;
    if (handles) start.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, handles, DETACHED_PROCESS,
                        nullptr, nullptr, &start, &process)) {
        report(L"cannot start " + path + L": " + system_message(GetLastError()));
        return 1;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    return int(status);
}
