#include "terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace support {

std::string as_on_terminal(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == '\n') out += '\r';
        out += ch;
    }
    return out;
}

termios settings(const Child& child) {
    termios now{};
    ::tcgetattr(child.terminal(), &now);
    return now;
}

bool in_key_mode(const Child& child) { return (settings(child).c_lflag & (ECHO | ICANON)) == 0; }

Queued queued_on_terminal(const Child& child) {
    const int flags = O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    const int terminal = ::open(::ptsname(child.terminal()), flags);
    termios as_found{};
    ::tcgetattr(terminal, &as_found);
    // In line mode the count leaves out a line without its Enter; without it every byte counts.
    termios every_byte = as_found;
    every_byte.c_lflag &= ~ICANON;
    ::tcsetattr(terminal, TCSANOW, &every_byte);
    // Typed bytes reach the line discipline, which alone FIONREAD counts, from a buffer that a
    // kernel worker empties; a poll waits for that worker, but a long input can take it several
    // rounds under load: count until the count holds still.
    Queued queued;
    for (int round = 0, last = -1; round < 100; ++round) {
        if (round > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pollfd ready{terminal, POLLIN, 0};
        ::poll(&ready, 1, 0);
        ::ioctl(terminal, FIONREAD, &queued.counted);
        if (queued.counted == last) break;
        last = queued.counted;
    }
    queued.bytes = read_for(terminal, std::chrono::milliseconds(0));
    ::tcsetattr(terminal, TCSANOW, &as_found);
    ::close(terminal);
    return queued;
}

bool type_keys(const Child& child, const std::string& keys) {
    return ::write(child.terminal(), keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
}

}  // namespace support
