// The line wait on Windows, included by line_wait.h: the same rules, the console's own test.
#pragma once

#include <cstdio>

#include "console_windows.h"

/// Waits until the user has entered a line, when standard output is a console; returns at once,
/// reading nothing, when it is not (a file, a pipe, NUL). With standard input on the console
/// the whole line is read, however long: the C runtime takes at most 4096 characters at a time,
/// and the rest would go to the next program. Otherwise one character is taken. At the end of
/// the input the wait returns at once.
inline void wait_for_line() {
    if (!is_console(1)) return;
    if (!is_console(0)) {
        std::getchar();
        return;
    }
    for (int c = std::getchar(); c != EOF && c != '\n';) c = std::getchar();
}
