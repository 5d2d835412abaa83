// The reason given in the console programs' "write error" message. Header-only, so that a
// program that links no library of the suite (trisum_pairs) can use it too.
#pragma once

#include <cerrno>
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
