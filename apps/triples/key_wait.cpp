#include "key_wait.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal and its settings as found, for the signal handler to put back.
int tty_fd = -1;
termios saved_settings;

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int signal_count = sizeof ending_signals / sizeof ending_signals[0];

// Only async-signal-safe calls. The signal is blocked while this runs, so the re-raised one
// is delivered, with its default action, as soon as the handler returns.
void restore_and_reraise(int sig) {
    tcsetattr(tty_fd, TCSANOW, &saved_settings);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

}  // namespace

void wait_for_key() {
    // No controlling terminal (a service, cron, CI): nobody could press the key.
    tty_fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty_fd < 0) return;
    if (tcgetattr(tty_fd, &saved_settings) != 0) {
        close(tty_fd);
        return;
    }

    // Handlers first, so no signal can find the terminal changed and unguarded.
    struct sigaction previous[signal_count];
    struct sigaction restore = {};
    restore.sa_handler = restore_and_reraise;
    sigemptyset(&restore.sa_mask);
    for (int i = 0; i < signal_count; ++i) {
        sigaction(ending_signals[i], nullptr, &previous[i]);
        // A signal the caller ignores (nohup) stays ignored.
        if (previous[i].sa_handler != SIG_IGN) sigaction(ending_signals[i], &restore, nullptr);
    }

    termios key_mode = saved_settings;
    key_mode.c_lflag &= ~(ICANON | ECHO);
    key_mode.c_cc[VMIN] = 1;
    key_mode.c_cc[VTIME] = 0;
    tcsetattr(tty_fd, TCSANOW, &key_mode);  // TCSANOW keeps a key typed ahead

    char key;
    while (read(tty_fd, &key, 1) < 0 && errno == EINTR) {
    }

    tcsetattr(tty_fd, TCSANOW, &saved_settings);
    for (int i = 0; i < signal_count; ++i) sigaction(ending_signals[i], &previous[i], nullptr);
    close(tty_fd);
    tty_fd = -1;
}
