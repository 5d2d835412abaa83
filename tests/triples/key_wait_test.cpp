// The key wait of triples_10000 on a pseudo-terminal that is its controlling terminal: how a key
// ends it, what job control and the other signals leave on the terminal, and that the program
// keeps off the terminal when its output goes elsewhere.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <termios.h>
#include <thread>
#include <utility>
#include <unistd.h>
#include <vector>

#include "process.h"
#include "triple_expectations.h"

namespace {

using namespace std::chrono_literals;
using support::Child;
using support::Stream;

constexpr auto patience = 20s;  // for what must happen; a test never waits longer

// The terminal's output processing turns each newline into CR LF.
std::string as_on_terminal(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == '\n') out += '\r';
        out += ch;
    }
    return out;
}

bool eventually(const std::function<bool()>& condition) {
    for (const auto until = std::chrono::steady_clock::now() + patience;
         std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(5ms))
        if (condition()) return true;
    return false;
}

termios settings(const Child& child) {
    termios now{};
    tcgetattr(child.terminal(), &now);
    return now;
}

bool in_key_mode(const Child& child) { return (settings(child).c_lflag & (ECHO | ICANON)) == 0; }

void expect_same_settings(const termios& actual, const termios& expected) {
    EXPECT_EQ(actual.c_lflag & (ECHO | ICANON), expected.c_lflag & (ECHO | ICANON));
    EXPECT_EQ(actual.c_lflag, expected.c_lflag);
    EXPECT_EQ(actual.c_iflag, expected.c_iflag);
    EXPECT_EQ(actual.c_oflag, expected.c_oflag);
    EXPECT_EQ(actual.c_cflag, expected.c_cflag);
    EXPECT_EQ(std::vector<cc_t>(actual.c_cc, actual.c_cc + NCCS),
              std::vector<cc_t>(expected.c_cc, expected.c_cc + NCCS));
}

// The state letter of /proc/<pid>/stat: 'T' while stopped.
char process_state(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t end_of_name = line.rfind(')');
    return end_of_name == std::string::npos || end_of_name + 2 >= line.size() ? '?' : line[end_of_name + 2];
}

bool ignores(pid_t pid, int sig) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigIgn:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1;
    return false;
}

// What the shell would read next from the terminal: the keyboard's bytes nobody has read.
std::string left_on_terminal(const Child& child) {
    const int terminal = open(ptsname(child.terminal()), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios as_found{};
    tcgetattr(terminal, &as_found);
    termios every_byte = as_found;  // a line without its Enter counts too
    every_byte.c_lflag &= ~ICANON;
    tcsetattr(terminal, TCSANOW, &every_byte);
    const std::string left = support::read_for(terminal, 0ms);
    tcsetattr(terminal, TCSANOW, &as_found);
    close(terminal);
    return left;
}

void type(const Child& child, const std::string& keys) {
    ASSERT_EQ(write(child.terminal(), keys.data(), keys.size()), ssize_t(keys.size()));
}

// triples_10000 with a terminal of its own for standard output and error, and standard input
// from /dev/null or from an empty pipe that stays open.
support::Launch lister_on_terminal(Stream::Kind in = Stream::null) {
    support::Launch launch;
    launch.argv = {TRIPLES_10000_PATH};
    launch.terminal = true;
    launch.in = {in};
    launch.out = launch.err = {Stream::terminal};
    return launch;
}

// True once the whole listing is on the terminal and the program waits for its key.
bool reaches_the_wait(Child& child) {
    const std::string expected = as_on_terminal(expected::listing_10000());
    EXPECT_EQ(support::read_for(child.terminal(), patience, expected.size()), expected);
    return eventually([&] { return in_key_mode(child); });
}

// `key` ends the wait: status 0, and the key was not echoed.
void expect_key_ends_the_wait(Child& child, const std::string& key) {
    type(child, key);
    const std::optional<support::Status> status = child.reap(patience);
    ASSERT_TRUE(status) << "still waiting after the key";
    EXPECT_EQ(status->exit_code, 0) << "signal " << status->term_signal;
    // Echo would have been written before the program could read the key.
    EXPECT_EQ(support::read_for(child.terminal(), 0ms), "") << "the key was echoed";
}

class KeyWait : public testing::TestWithParam<Stream::Kind> {};

TEST_P(KeyWait, OneKeyEndsItUnechoedAndTheSettingsComeBack) {
    Child child(lister_on_terminal(GetParam()));
    ASSERT_TRUE(reaches_the_wait(child));
    EXPECT_FALSE(child.reap(300ms)) << "ended without a key";
    expect_key_ends_the_wait(child, "k");
    expect_same_settings(settings(child), child.terminal_at_start());
}

INSTANTIATE_TEST_SUITE_P(StandardInput, KeyWait, testing::Values(Stream::null, Stream::pipe),
                         [](const testing::TestParamInfo<Stream::Kind>& info) {
                             return info.param == Stream::pipe ? "OpenEmptyPipe" : "DevNull";
                         });

// A key that sends several bytes ends the wait once, and none of its bytes is left for the shell.
TEST(KeyWaitKeys, SeveralBytesOfOneKeyAreAllRead) {
    const std::pair<const char*, std::string> keys[] = {
        {"up arrow", "\x1b[A"},
        {"up arrow, application mode", "\x1bOA"},
        {"F1", "\x1bOP"},
        {"F5", "\x1b[15~"},
        {"Ctrl+up arrow", "\x1b[1;5A"},
        {"F1 on the Linux console", "\x1b[[A"},
        {"Alt+x", "\x1bx"},
        {"e acute, two bytes of UTF-8", "\xc3\xa9"},
        {"euro sign, three bytes", "\xe2\x82\xac"},
        {"smiling face, four bytes", "\xf0\x9f\x99\x82"},
    };
    for (const auto& [name, bytes] : keys) {
        SCOPED_TRACE(name);
        Child child(lister_on_terminal());
        ASSERT_TRUE(reaches_the_wait(child));
        expect_key_ends_the_wait(child, bytes);
        EXPECT_EQ(left_on_terminal(child), "");
        expect_same_settings(settings(child), child.terminal_at_start());
    }
}

// Stopped, the terminal is as before; continued, the program takes the settings as they are
// then (the user may have changed them meanwhile) and sets its key mode again.
TEST(KeyWaitJobControl, StopPutsTheSettingsBackAndContinuingWaitsAgain) {
    const struct {
        const char* name;
        std::function<void(Child&)> stop;
    } stops[] = {
        {"Ctrl-Z typed", [](Child& child) { type(child, "\x1a"); }},
        {"SIGTSTP", [](Child& child) { child.kill(SIGTSTP); }},
        {"SIGTTIN", [](Child& child) { child.kill(SIGTTIN); }},
        {"SIGTTOU", [](Child& child) { child.kill(SIGTTOU); }},
    };
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.name);
        Child child(lister_on_terminal());
        ASSERT_TRUE(reaches_the_wait(child));
        stop.stop(child);
        ASSERT_TRUE(eventually([&] { return process_state(child.pid()) == 'T'; })) << "not stopped";
        expect_same_settings(settings(child), child.terminal_at_start());

        termios changed = settings(child);  // what `stty erase ^H` would do meanwhile
        changed.c_cc[VERASE] = 0x08;
        ASSERT_EQ(tcsetattr(child.terminal(), TCSANOW, &changed), 0);
        child.kill(SIGCONT);
        ASSERT_TRUE(eventually([&] { return in_key_mode(child); })) << "no key mode after continuing";
        expect_key_ends_the_wait(child, "k");
        expect_same_settings(settings(child), changed);
    }
}

class KeyWaitSignal : public testing::TestWithParam<int> {};

TEST_P(KeyWaitSignal, RestoresTheSettingsAndEndsByTheSignal) {
    Child child(lister_on_terminal());
    ASSERT_TRUE(reaches_the_wait(child));
    child.kill(GetParam());
    const std::optional<support::Status> status = child.reap(patience);
    ASSERT_TRUE(status) << "still running";
    EXPECT_EQ(status->term_signal, GetParam()) << "exit code " << status->exit_code;
    expect_same_settings(settings(child), child.terminal_at_start());
}

// Every signal whose default action ends the process; the real-time ones stand for their range.
const std::vector<int> ending_signals = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGUSR1,
                                         SIGUSR2, SIGALRM,   SIGVTALRM, SIGPROF, SIGXCPU,
                                         SIGXFSZ, SIGRTMIN, SIGRTMAX};

INSTANTIATE_TEST_SUITE_P(Signals, KeyWaitSignal, testing::ValuesIn(ending_signals),
                         [](const testing::TestParamInfo<int>& info) {
                             const char* name = sigabbrev_np(info.param);
                             return name ? std::string(name) : "RT" + std::to_string(info.param);
                         });

// Started under nohup, a hangup must not end the wait.
TEST(KeyWaitIgnoredSignal, StaysIgnoredThroughTheWait) {
    support::Launch launch = lister_on_terminal();
    launch.ignored_signals = {SIGHUP};
    Child child(launch);
    ASSERT_TRUE(reaches_the_wait(child));
    EXPECT_TRUE(ignores(child.pid(), SIGHUP));
    child.kill(SIGHUP);
    expect_key_ends_the_wait(child, "k");
}

// With its list going to a pipe the program has nothing to hold on the screen: it ends at once
// and leaves the keyboard alone, so a key typed meanwhile stays for the shell.
TEST(KeyWaitOutputElsewhere, ToAPipeNoWaitAndTheTerminalUntouched) {
    support::Launch launch = lister_on_terminal(Stream::pipe);
    launch.out = {Stream::pipe};
    Child child(launch);
    type(child, "x");
    EXPECT_EQ(support::read_for(child.output(), patience), expected::listing_10000());
    const std::optional<support::Status> status = child.reap(patience);
    ASSERT_TRUE(status) << "waiting, with its output in a pipe";
    EXPECT_EQ(status->exit_code, 0);
    EXPECT_EQ(left_on_terminal(child), "x");
    expect_same_settings(settings(child), child.terminal_at_start());
}

// `triples_10000 | pager`: the pager owns the terminal, and the two never undo each other.
TEST(KeyWaitOutputElsewhere, ThroughAPagerTheSettingsComeBack) {
    support::Launch launch = lister_on_terminal();
    launch.argv = {"/bin/sh", "-c", "\"$0\" | \"$1\"", TRIPLES_10000_PATH, PAGER_STUB_PATH};
    Child child(launch);
    const std::string expected = as_on_terminal(expected::listing_10000());
    EXPECT_EQ(support::read_for(child.terminal(), patience, expected.size()), expected);
    const std::optional<support::Status> status = child.reap(patience);
    ASSERT_TRUE(status) << "the pipeline waits for a key";
    EXPECT_EQ(status->exit_code, 0);
    expect_same_settings(settings(child), child.terminal_at_start());
    EXPECT_EQ(left_on_terminal(child), "");
}

}  // namespace
