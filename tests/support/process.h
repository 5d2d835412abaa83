// Runs one of the suite's programs as a child process and collects what it printed.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace support {

struct RunOptions {
    std::string input;           // written to the child's standard input, which is then closed
    bool close_stdin = true;     // false: standard input stays an open, empty pipe until the end
    bool new_session = true;     // setsid(): the child has no controlling terminal
    std::chrono::milliseconds timeout{20000};
    std::vector<std::string> extra_env;  // "NAME=value" entries added to the environment
    std::vector<std::string> unset_env;  // names removed from the environment
};

struct RunResult {
    std::string out;
    std::string err;
    int exit_code = -1;      // -1 unless the child exited normally
    int term_signal = 0;     // the signal that ended the child, if one did
    bool timed_out = false;  // killed after the timeout
};

// Starts `path` with no arguments, feeds it `options.input`, and waits for it to end
// (killing it after the timeout). Never waits for a person.
RunResult run_program(const std::string& path, const RunOptions& options = {});

}  // namespace support
