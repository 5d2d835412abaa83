// A stand-in for a pager in the terminal tests: takes the terminal as less does (no echo, no
// line editing, on /dev/tty), shows its standard input to the end, and puts the terminal back.
#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

bool write_all(const char* data, ssize_t size) {
    while (size > 0) {
        const ssize_t n = write(STDOUT_FILENO, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

}  // namespace

int main() {
    const int tty = open("/dev/tty", O_RDWR | O_CLOEXEC);
    termios before;
    if (tty < 0 || tcgetattr(tty, &before) != 0) return 2;
    termios paging = before;
    paging.c_lflag &= ~(ICANON | ECHO | ECHOE | ECHOK | ECHONL);
    paging.c_cc[VMIN] = 1;
    paging.c_cc[VTIME] = 0;
    tcsetattr(tty, TCSADRAIN, &paging);

    char buffer[4096];
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || !write_all(buffer, n)) break;
    }
    tcsetattr(tty, TCSADRAIN, &before);
    return 0;
}
