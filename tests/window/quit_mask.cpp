// LD_PRELOAD shim for the window tests: at SDL_Quit, writes which of the stop signals (SIGINT,
// SIGTERM, SIGHUP) are blocked to the file named by QUIT_MASK_FILE, one name a line, then shuts
// SDL down as usual. A shutdown that hangs on a broken display must leave them deliverable.
#include <dlfcn.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

extern "C" void SDL_Quit(void) {
    if (const char* path = std::getenv("QUIT_MASK_FILE")) {
        sigset_t blocked;
        sigprocmask(SIG_BLOCK, nullptr, &blocked);
        if (std::FILE* out = std::fopen(path, "w")) {
            for (const int sig : {SIGINT, SIGTERM, SIGHUP})
                if (sigismember(&blocked, sig)) std::fprintf(out, "%s\n", sigabbrev_np(sig));
            std::fclose(out);
        }
    }
    static const auto next = reinterpret_cast<void (*)()>(dlsym(RTLD_NEXT, "SDL_Quit"));
    if (next != nullptr) next();
}
