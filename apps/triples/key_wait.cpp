#include "key_wait.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int escape = 0x1b;
// The bytes of one key come together; this only covers a slow link between them.
constexpr int key_gap_ms = 100;

int tty = -1;
termios saved_settings;  // taken when key mode was set, put back when it is left
bool key_mode_on = false;

// The signals taken over for the wait. They stay blocked except where the wait lets them in,
// so each is acted on in plain code, in turn, never half-way through a change of the terminal.
bool guarded[NSIG];
struct sigaction previous[NSIG];
volatile std::sig_atomic_t caught[NSIG];
sigset_t mask_before;

void record(int sig) { caught[sig] = 1; }

// Default actions that neither stop nor end the process, and the two that cannot be caught.
bool leaves_process_alone(int sig) {
    return sig == SIGCHLD || sig == SIGCONT || sig == SIGURG || sig == SIGWINCH || sig == SIGKILL ||
           sig == SIGSTOP;
}

void set_action(int sig, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;  // no SA_RESTART: a caught signal cuts the call short
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
}

void change_mask(int how, int sig) {
    if (!guarded[sig]) return;
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    sigprocmask(how, &one, nullptr);
}

void guard_signals() {
    sigprocmask(SIG_SETMASK, nullptr, &mask_before);
    sigset_t all_guarded;
    sigemptyset(&all_guarded);
    for (int sig = 1; sig < NSIG; ++sig) {
        caught[sig] = 0;
        // Ignored (nohup), blocked or handled signals stay the caller's; the C library's own
        // signals fail the query.
        guarded[sig] = !leaves_process_alone(sig) && !sigismember(&mask_before, sig) &&
                       sigaction(sig, nullptr, &previous[sig]) == 0 &&
                       !(previous[sig].sa_flags & SA_SIGINFO) && previous[sig].sa_handler == SIG_DFL;
        if (guarded[sig]) sigaddset(&all_guarded, sig);
    }
    sigprocmask(SIG_BLOCK, &all_guarded, nullptr);
    for (int sig = 1; sig < NSIG; ++sig)
        if (guarded[sig]) set_action(sig, record);
}

void release_signals() {
    for (int sig = 1; sig < NSIG; ++sig) {
        if (!guarded[sig]) continue;
        if (caught[sig]) raise(sig);  // held until the mask is back, then its default action
        sigaction(sig, &previous[sig], nullptr);
    }
    sigprocmask(SIG_SETMASK, &mask_before, nullptr);
}

void leave_key_mode() {
    if (!key_mode_on) return;
    tcsetattr(tty, TCSANOW, &saved_settings);
    key_mode_on = false;
}

// Takes the settings as they are now and turns off echo and line editing. SIGTTOU is let in
// meanwhile, so a job in the background is stopped by the terminal rather than changing it
// under the foreground job. False when the terminal refuses: for an orphaned background job,
// which no shell can bring back, no key can come.
bool enter_key_mode() {
    if (tcgetattr(tty, &saved_settings) != 0) return false;
    termios key_mode = saved_settings;
    key_mode.c_lflag &= ~(ICANON | ECHO);
    key_mode.c_cc[VMIN] = 1;
    key_mode.c_cc[VTIME] = 0;
    change_mask(SIG_UNBLOCK, SIGTTOU);
    const int result = tcsetattr(tty, TCSANOW, &key_mode);  // TCSANOW keeps a key typed ahead
    const int error = errno;
    change_mask(SIG_BLOCK, SIGTTOU);
    if (result == 0) key_mode_on = true;
    return result == 0 || error == EINTR;  // EINTR: the caught SIGTTOU is acted on next
}

// Puts the terminal back and lets `sig` take its default action: the process ends here, or
// stops here and returns once continued.
void take_default_action(int sig) {
    leave_key_mode();
    set_action(sig, SIG_DFL);
    raise(sig);  // held: the signal is blocked
    change_mask(SIG_UNBLOCK, sig);
    change_mask(SIG_BLOCK, sig);
    set_action(sig, record);
}

int take_caught_signal() {
    for (int sig = 1; sig < NSIG; ++sig) {
        if (caught[sig]) {
            caught[sig] = 0;
            return sig;
        }
    }
    return 0;
}

// The next byte of the key being read, or -1 when none follows within key_gap_ms.
int next_key_byte() {
    pollfd ready{tty, POLLIN, 0};
    unsigned char byte;
    if (poll(&ready, 1, key_gap_ms) != 1 || read(tty, &byte, 1) != 1) return -1;
    return byte;
}

// After ESC [: parameter and intermediate bytes (0x20 to 0x3f), then one final byte.
void drop_control_sequence() {
    int byte = next_key_byte();
    if (byte == '[') {  // the Linux console's F1 to F5: ESC [ [ A
        next_key_byte();
        return;
    }
    while (byte >= 0x20 && byte <= 0x3f) byte = next_key_byte();
}

int utf8_continuation_bytes(int lead) {
    if ((lead & 0xe0) == 0xc0) return 1;
    if ((lead & 0xf0) == 0xe0) return 2;
    if ((lead & 0xf8) == 0xf0) return 3;
    return 0;
}

// Reads and drops the bytes one key press sent after `first`: the rest of an escape sequence
// (ESC [ A, ESC [ 1 5 ~, ESC O P; Alt with a key, ESC x or ESC ESC [ A) or of a UTF-8 character.
void drop_rest_of_key(int first) {
    int byte = first;
    while (byte == escape) {
        byte = next_key_byte();
        if (byte == 'O') {  // SS3: one final byte follows
            next_key_byte();
            return;
        }
        if (byte == '[') {
            drop_control_sequence();
            return;
        }
    }
    if (byte < 0) return;
    for (int more = utf8_continuation_bytes(byte); more > 0 && next_key_byte() >= 0; --more) {
    }
}

// Waits for one key and drops the rest of its bytes, acting on each guarded signal as it comes.
// Also returns when no key can come: the terminal hung up or refuses this job.
void read_one_key() {
    for (;;) {
        if (const int sig = take_caught_signal()) {
            take_default_action(sig);
            if (!enter_key_mode()) return;
            continue;
        }
        pollfd ready{tty, POLLIN, 0};
        // The guarded signals get in only during this wait, so none can slip in between the
        // check above and the wait and lie unseen until a key comes.
        if (ppoll(&ready, 1, nullptr, &mask_before) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        unsigned char byte;
        change_mask(SIG_UNBLOCK, SIGTTIN);  // a job in the background is stopped instead
        const ssize_t n = read(tty, &byte, 1);
        const int error = errno;
        change_mask(SIG_BLOCK, SIGTTIN);
        if (n == 1) {
            drop_rest_of_key(byte);
            return;
        }
        if (n == 0 || (error != EINTR && error != EAGAIN)) return;
    }
}

}  // namespace

void wait_for_key() {
    if (!isatty(STDOUT_FILENO)) return;
    // No controlling terminal (a service, cron, CI): nobody could press the key.
    tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (tty < 0) return;
    guard_signals();  // first, so no signal finds the terminal changed and unguarded
    if (enter_key_mode()) read_one_key();
    leave_key_mode();
    release_signals();  // a signal that came with the key takes effect now
    close(tty);
    tty = -1;
}
