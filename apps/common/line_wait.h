// The wait of the console programs that hold their text on the screen until a line is entered.
// Header-only, so a program that links no library of the suite (trisum_pairs) can use it too.
#pragma once

#include <cerrno>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

/// Waits until the user has entered a line, when standard output is a terminal; returns at
/// once, reading nothing, when it is not (a pipe or a file holds nothing on the screen, and a
/// pager reading the pipe owns the keyboard).
///
/// With standard input on a terminal the whole line is read, however long, and nothing behind
/// it, so keys typed ahead for the next line stay for the shell. Otherwise (standard input from
/// a file or a pipe) one character is taken, as std::getchar() does. At the end of the input the
/// wait returns at once.
inline void wait_for_line() {
    if (!isatty(STDOUT_FILENO)) return;
    termios settings;
    if (tcgetattr(STDIN_FILENO, &settings) != 0) {
        std::getchar();
        return;
    }
    // A read of a terminal in line mode hands over at most one line, the piece that fits the
    // buffer; a full buffer that does not end the line means more of it is still there.
    // Once the input has ended every later wait returns at once, as getchar's do.
    static bool input_ended = false;
    if (input_ended) return;
    const bool line_mode = (settings.c_lflag & ICANON) != 0;
    char buffer[4096];
    const std::size_t size = line_mode ? sizeof buffer : 1;  // without line mode: byte by byte
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buffer, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {  // the end of the input (Ctrl-D on an empty line), or a hang-up
            input_ended = true;
            return;
        }
        const char last = buffer[n - 1];
        const bool line_ends = last == '\n' || last == '\r' ||
                               (last != 0 && (last == static_cast<char>(settings.c_cc[VEOL]) ||
                                              last == static_cast<char>(settings.c_cc[VEOL2])));
        if (line_ends) return;
        // In line mode a short piece without its end is a line handed over by Ctrl-D.
        if (line_mode && static_cast<std::size_t>(n) < size) return;
    }
}
