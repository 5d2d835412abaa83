// The key wait of triples_10000 on a pseudo-terminal that is its controlling terminal, while
// its standard input is somewhere else.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "triple_expectations.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto patience = 20s;  // for what must happen; a test never waits longer

// The pty's output processing turns each newline into CR LF.
std::string as_on_terminal(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == '\n') out += '\r';
        out += ch;
    }
    return out;
}

struct PtyRun {
    pid_t pid = -1;
    int master = -1;
    int stdin_writer = -1;  // the open, empty pipe the child reads as standard input, if any
    termios before{};       // the terminal's settings just before the program started
};

// Starts triples_10000 with the pty as controlling terminal and standard output, and standard
// input from /dev/null or from an empty pipe that stays open.
PtyRun start_on_pty(bool stdin_from_pipe) {
    PtyRun run;
    int child_stdin = -1;
    if (stdin_from_pipe) {
        int fds[2];
        EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
        child_stdin = fds[0];
        run.stdin_writer = fds[1];
    } else {
        child_stdin = open("/dev/null", O_RDONLY | O_CLOEXEC);
    }
    int go[2];  // holds the child back until the settings before are read
    EXPECT_EQ(pipe2(go, O_CLOEXEC), 0);

    run.pid = forkpty(&run.master, nullptr, nullptr, nullptr);
    if (run.pid == 0) {
        char byte;
        while (read(go[0], &byte, 1) < 0 && errno == EINTR) {
        }
        dup2(child_stdin, STDIN_FILENO);
        execl(TRIPLES_10000_PATH, TRIPLES_10000_PATH, static_cast<char*>(nullptr));
        _exit(127);
    }
    EXPECT_GT(run.pid, 0);
    close(child_stdin);
    EXPECT_EQ(tcgetattr(run.master, &run.before), 0);
    EXPECT_EQ(write(go[1], "g", 1), 1);
    close(go[0]);
    close(go[1]);
    return run;
}

// Reads the master until `wanted` bytes came, the child's side closed, or `until`.
std::string read_master(int master, std::size_t wanted, Clock::time_point until) {
    std::string got;
    while (got.size() < wanted) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0) break;
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, int(left.count())) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n > 0)
            got.append(buffer, std::size_t(n));
        else if (n == 0 || errno != EINTR)
            break;  // EIO: no process has the terminal open any more
    }
    return got;
}

// True once the terminal is in key mode (no echo, no line editing), false if that never comes.
bool reaches_key_mode(int master) {
    for (const auto until = Clock::now() + patience; Clock::now() < until; std::this_thread::sleep_for(10ms)) {
        termios now{};
        if (tcgetattr(master, &now) == 0 && (now.c_lflag & (ECHO | ICANON)) == 0) return true;
    }
    return false;
}

// The child's wait status; the child is killed if it does not end within the patience.
int wait_for_end(pid_t pid) {
    int status = 0;
    for (const auto until = Clock::now() + patience; Clock::now() < until; std::this_thread::sleep_for(10ms))
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ADD_FAILURE() << "the program did not end";
    return status;
}

bool still_running(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == 0;
}

void expect_settings_restored(const PtyRun& run) {
    termios after{};
    ASSERT_EQ(tcgetattr(run.master, &after), 0);
    EXPECT_EQ(after.c_lflag & (ECHO | ICANON), run.before.c_lflag & (ECHO | ICANON));
    EXPECT_EQ(after.c_lflag, run.before.c_lflag);
    EXPECT_EQ(after.c_iflag, run.before.c_iflag);
    EXPECT_EQ(after.c_oflag, run.before.c_oflag);
    EXPECT_EQ(std::vector<cc_t>(after.c_cc, after.c_cc + NCCS),
              std::vector<cc_t>(run.before.c_cc, run.before.c_cc + NCCS));
}

void finish(PtyRun& run) {
    if (run.stdin_writer >= 0) close(run.stdin_writer);
    close(run.master);
}

class KeyWait : public testing::TestWithParam<bool> {};

TEST_P(KeyWait, OneKeyEndsItUnechoedAndTheSettingsComeBack) {
    PtyRun run = start_on_pty(GetParam());
    const std::string expected = as_on_terminal(expected::listing_10000());
    EXPECT_EQ(read_master(run.master, expected.size(), Clock::now() + patience), expected);
    ASSERT_TRUE(reaches_key_mode(run.master));
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(still_running(run.pid)) << "ended without a key";

    ASSERT_EQ(write(run.master, "k", 1), 1);
    const int status = wait_for_end(run.pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(read_master(run.master, 1, Clock::now() + 200ms), "") << "the key was echoed";
    expect_settings_restored(run);
    finish(run);
}

INSTANTIATE_TEST_SUITE_P(StandardInput, KeyWait, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "OpenEmptyPipe" : "DevNull";
                         });

class KeyWaitSignal : public testing::TestWithParam<int> {};

TEST_P(KeyWaitSignal, RestoresTheSettingsAndEndsByTheSignal) {
    PtyRun run = start_on_pty(false);
    const std::string expected = as_on_terminal(expected::listing_10000());
    EXPECT_EQ(read_master(run.master, expected.size(), Clock::now() + patience), expected);
    ASSERT_TRUE(reaches_key_mode(run.master));

    ASSERT_EQ(kill(run.pid, GetParam()), 0);
    const int status = wait_for_end(run.pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam()) << "status " << status;
    expect_settings_restored(run);
    finish(run);
}

INSTANTIATE_TEST_SUITE_P(Signals, KeyWaitSignal, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
