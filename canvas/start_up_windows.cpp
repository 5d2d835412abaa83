#include "start_up.h"

#include <csignal>
#include <initializer_list>

#include <windows.h>

namespace {

// The viewers are console programs, so that started from a console their failure message
// stays in it. Started from Explorer, Windows opened a console window for this process alone:
// let it go, rather than show an empty window beside the picture. (Wine run from a terminal
// also makes a console for the process alone, but shows no window of it.)
void leave_own_console() {
    DWORD processes[2];
    const HWND console = GetConsoleWindow();
    if (GetConsoleProcessList(processes, 2) == 1 && console != nullptr && IsWindowVisible(console))
        FreeConsole();
}

}  // namespace

bool start_video(const std::function<bool()>& open_video) {
    leave_own_console();
    const bool opened = open_video();
    // SDL's handlers make Ctrl+C (SIGINT) and SIGTERM quit requests. Windows has no signal
    // masks to hold them back meanwhile, and no SIGHUP: closing the console ends the program
    // by itself. A signal the caller ignores stays ignored, as SDL leaves it alone.
    for (int sig : {SIGINT, SIGTERM})
        if (std::signal(sig, SIG_DFL) == SIG_IGN) std::signal(sig, SIG_IGN);
    return opened;
}
