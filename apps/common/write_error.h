// How the console programs learn whether their output got out, and say so when it did not.
// Header-only, so that a program that links no library of the suite (trisum_pairs) can use it
// too.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

/// The words for `error`, the errno of a failed write of standard output.
inline const char* write_error_reason(int error) {
#ifdef _WIN32
    // A write into a pipe whose reader has gone fails with ERROR_NO_DATA (232; under wine
    // ERROR_PIPE_NOT_CONNECTED, 233), which the C runtime reports as EINVAL, "Invalid
    // argument"; the Windows error code it keeps tells them apart.
    constexpr unsigned long error_no_data = 232, error_pipe_not_connected = 233;
    if (error == EINVAL && (_doserrno == error_no_data || _doserrno == error_pipe_not_connected))
        error = EPIPE;
#endif
    return std::strerror(error);
}

/// Prints "<program>: write error: <reason>" on standard error, the reason from errno as the
/// failed write left it, and ends the process with status 1.
[[noreturn]] inline void exit_on_write_error(const char* program) {
    std::fprintf(stderr, "%s: write error: %s\n", program, write_error_reason(errno));
    std::exit(1);
}

/// Writes out what `out` still buffers. When that write or any earlier one on `out` failed
/// (a full disk, a closed output, a pipe without reader while SIGPIPE is ignored), prints
/// "<program>: write error: <reason>" on standard error and ends the process with status 1,
/// so no wait follows a lost text. With SIGPIPE at its default a write into a pipe without
/// reader ends the process by SIGPIPE before this can report anything.
inline void flush_or_exit(std::FILE* out, const char* program) {
    // The error flag stays set after a failed automatic flush, so a failure half-way through
    // the text is seen here even when this last flush succeeds.
    if (std::fflush(out) == 0 && !std::ferror(out)) return;
    // errno still holds the failed write's reason: nothing between that write and here fails.
    exit_on_write_error(program);
}
