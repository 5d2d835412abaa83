// The console programs of the Windows build run under wine: their text with Windows line
// ends, their waits only on a console and how each ends there, failed outputs, and a viewer's
// failure line on its console.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "folder.h"
#include "pairs_expectations.h"
#include "process.h"
#include "reference.h"
#include "terminal.h"
#include "triple_expectations.h"
#include "wine_session.h"

namespace {

using namespace std::chrono_literals;

using wine::patience;
using wine::Wine;

// Text mode on Windows writes every "\n" as "\r\n", as a terminal's output processing does.
std::string with_crlf(const std::string& text) { return support::as_on_terminal(text); }

struct ConsoleProgram {
    const char* name;
    std::string text;  // the whole output, with Linux line ends
};

const ConsoleProgram console_programs[] = {
    {"trisum_pairs", expected::pairs_text()},
    {"triples_1000", expected::listing_1000()},
    {"triples_10000", expected::listing_10000()},
    {"triples_sorted", expected::listing_1000() + expected::sorted_listing()},
};

// A file for a program's standard output, removed when the test ends.
class OutputFile {
public:
    OutputFile() {
        char pattern[] = "/tmp/wine-output-XXXXXX";
        fd_ = ::mkstemp(pattern);
        ::unlink(pattern);
    }
    ~OutputFile() { ::close(fd_); }
    int fd() const { return fd_; }
    std::string text() const {
        std::string all;
        char buffer[65536];
        ssize_t n;
        for (off_t at = 0; (n = ::pread(fd_, buffer, sizeof buffer, at)) > 0; at += n)
            all.append(buffer, static_cast<std::size_t>(n));
        return all;
    }

private:
    int fd_ = -1;
};

// One run of `program` with `args`, its standard output into a file.
struct FileRun {
    std::optional<support::Status> status;  // empty if it was still running
    std::string out, err;
};

FileRun run_to_file(const std::string& program, const std::vector<std::string>& args = {}) {
    OutputFile file;
    support::Launch launch = Wine::under_wine(program);
    launch.argv.insert(launch.argv.end(), args.begin(), args.end());
    launch.out = {support::Stream::descriptor, file.fd()};
    launch.err = {support::Stream::pipe};
    support::Child child(launch);
    FileRun run;
    // The program's end, not that of its pipes: wine's own helper processes, started by the
    // first program of a session, keep its descriptors open for a while.
    run.status = child.reap(patience);
    run.err = support::read_for(child.error(), 0ms);
    run.out = file.text();
    return run;
}

TEST_F(Wine, ConsoleProgramsWriteTheirTextWithWindowsLineEndsToAFile) {
    for (const ConsoleProgram& p : console_programs) {
        SCOPED_TRACE(p.name);
        const FileRun run = run_to_file(p.name);
        ASSERT_TRUE(run.status) << "still running";
        EXPECT_EQ(run.status->exit_code, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, with_crlf(p.text));
    }
}

// With a console at hand (standard input and error on a terminal) but the text going
// elsewhere, nobody could read it: no program waits, for a line or a key. Wine shows /dev/null
// to the program as a character device, as Windows shows NUL, for which _isatty is true too.
TEST_F(Wine, NoWaitWithoutOutputOnAConsole) {
    enum Sink { file, null_device, pipe };
    const struct {
        const char* name;
        Sink sink;
    } sinks[] = {{"a file", file}, {"the null device", null_device}, {"a pipe", pipe}};
    for (const ConsoleProgram& p : console_programs) {
        for (const auto& s : sinks) {
            SCOPED_TRACE(std::string(p.name) + ", output to " + s.name);
            OutputFile output;
            support::Launch launch = under_wine(p.name);
            launch.terminal = true;
            launch.in = launch.err = {support::Stream::terminal};
            if (s.sink == file) launch.out = {support::Stream::descriptor, output.fd()};
            if (s.sink == pipe) launch.out = {support::Stream::pipe};
            support::Child child(launch);
            const std::string expected = with_crlf(p.text);
            std::string text =
                s.sink == pipe ? support::read_for(child.output(), patience, expected.size()) : "";
            const auto status = child.reap(patience);
            ASSERT_TRUE(status) << "still waiting";
            EXPECT_EQ(status->exit_code, 0);
            if (s.sink == file) text = output.text();
            if (s.sink != null_device) {
                EXPECT_EQ(text, expected);
            }
        }
    }
}

// getopt_long and the numbers of the command line as on Linux (mingw-w64's getopt_long is
// another one than glibc's): other bounds, both forms of a value, and mistakes (status 2,
// nothing on standard output).
TEST_F(Wine, CommandLinesAsOnLinux) {
    const std::string plain = "\n%d : %d  %d  %d ", padded = "\n%3.d: %5.d %5.d %5.d ";
    const struct {
        const char* program;
        std::vector<std::string> args;
        int status;
        std::string out;  // with Linux line ends
        std::string err_start;
    } cases[] = {
        {"triples_1000",
         {"--below", "30"},
         0,
         reference::listing(reference::primitive_triples(30), plain.c_str()),
         ""},
        {"triples_10000",
         {"--below=30"},
         0,
         reference::listing(reference::primitive_triples(30), padded.c_str()),
         ""},
        {"triples_1000", {"--below", "0"}, 2, "", "triples_1000: "},
        {"triples_1000", {"--below", "+5"}, 2, "", "triples_1000: "},
        {"trisum_pairs", {"--help=yes"}, 2, "", "trisum_pairs: option '--help' takes no value"},
        // 128-bit targets, flags and words: 4 · 10^30 + 1 = 1199481995446957 · 3334772856269093
        {"trisum_pairs", {"--target", "1000000000000000000000000000000", "--count"}, 0, "2\n", ""},
        {"trisum_pairs",
         {"--target=1000000000000000000000000000000", "--format=csv"},
         0,
         "index,a,b,x,y\n1,1361506552957430,382491707431645,1743998260389076,979014845525785\n"
         "2,1000000000000000,999999999999999,2000000000000000,1\n",
         ""},
        {"trisum_pairs", {"--count=1"}, 2, "", "trisum_pairs: option '--count' takes no value"},
        {"trisum_pairs",
         {"--format", "xml"},
         2,
         "",
         "trisum_pairs: invalid value for --format: 'xml'"},
        {"triples_1000",
         {"--below", "6", "--format", "jsonl"},
         0,
         "{\"index\":1,\"odd_leg\":3,\"even_leg\":4,\"hypotenuse\":5}\n",
         ""},
        {"triples_10000",
         {"--count", "--below", "1000000000000"},
         0,
         "159154943063\n",
         ""},  // on threads
        {"triples_1000",
         {"--below", "3000000000"},
         2,
         "",
         "triples_1000: --below 3000000000 is out of range"},
        {"triples_sorted", {"--upto"}, 2, "", "triples_sorted: option '--upto' requires a value"},
        {"trisum_view", {"--seed"}, 2, "", "trisum_view: option '--seed' requires a value"},
        {"trigrid_view", {"extra"}, 2, "", "trigrid_view: unexpected argument 'extra'"},
        {"trisum_view",
         {"--s", "5"},
         2,
         "",
         "trisum_view: option '--s' is ambiguous; possibilities: '--seed' '--save'\r\n"},
        {"trisum_view", {"--mod=7", "--sa"}, 2, "", "trisum_view: option '--sa' requires a value"},
        {"triples_1000",
         {"--below=\x1b[2J\\"},
         2,
         "",
         "triples_1000: invalid number for --below: '\\033[2J\\\\'\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program + (" " + ::testing::PrintToString(c.args)));
        const FileRun run = run_to_file(c.program, c.args);
        ASSERT_TRUE(run.status) << "still running";
        EXPECT_EQ(run.status->exit_code, c.status) << run.err;
        EXPECT_EQ(run.out, with_crlf(c.out));
        EXPECT_EQ(run.err.rfind(c.err_start, 0), 0u) << run.err;
        if (c.status != 0) {
            EXPECT_NE(run.err.find("Try '" + std::string(c.program) +
                                   " --help' for more information.\r\n"),
                      std::string::npos)
                << run.err;
        }
    }
}

// Reads what the program paints on its console until nothing more comes for a while: wine's
// console writes each character with control sequences around it, slowly (triples_10000's
// listing takes some 15 s), so the end of the text cannot be told from its bytes.
void wait_until_painted(support::Child& child) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline && child.running() &&
           !support::read_for(child.terminal(), 1500ms).empty()) {
    }
}

void type(support::Child& child, const std::string& keys) {
    ASSERT_EQ(::write(child.terminal(), keys.data(), keys.size()),
              static_cast<ssize_t>(keys.size()));
}

// On the console the waits are there: a line wait ends at Enter (a key alone does not end it),
// triples_sorted waits twice, triples_10000 ends at any one key, an arrow key included (its two
// codes, 0xE0 and the key's, read as one). One case per test, as each takes seconds.
struct ConsoleWait {
    const char* name;
    const char* program;
    std::vector<std::string> args;
    std::vector<std::string> not_ending;  // each typed in turn: the program goes on waiting
    std::string ending;
};

const ConsoleWait console_waits[] = {
    {"trisum_pairs_enter", "trisum_pairs", {}, {"x"}, "\r"},
    {"triples_1000_enter", "triples_1000", {}, {"x"}, "\r"},
    {"triples_sorted_two_enters", "triples_sorted", {}, {"\r"}, "\r"},
    // The whole listing takes wine's console some 15 s: a short one waits the same.
    {"triples_10000_letter", "triples_10000", {"--below", "100"}, {}, "x"},
    {"triples_10000_arrow", "triples_10000", {"--below", "100"}, {}, "\x1b[A"},
};

class WineConsoleWait : public Wine, public ::testing::WithParamInterface<ConsoleWait> {};

TEST_P(WineConsoleWait, EndsAsItSays) {
    const ConsoleWait& c = GetParam();
    support::Launch launch = under_wine(c.program);
    launch.argv.insert(launch.argv.end(), c.args.begin(), c.args.end());
    launch.terminal = true;
    launch.in = launch.out = launch.err = {support::Stream::terminal};
    support::Child child(launch);
    wait_until_painted(child);
    ASSERT_TRUE(child.running()) << "ended without its key";
    for (const std::string& keys : c.not_ending) {
        type(child, keys);
        wait_until_painted(child);
        ASSERT_TRUE(child.running()) << "ended at " << ::testing::PrintToString(keys);
    }
    type(child, c.ending);
    const auto status = child.reap(30s);
    ASSERT_TRUE(status) << "still waiting";
    EXPECT_EQ(status->exit_code, 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, WineConsoleWait, ::testing::ValuesIn(console_waits),
                         [](const auto& info) { return std::string(info.param.name); });

// Started from a console, a viewer keeps it, so its one failure line is seen there; without a
// display wine cannot open the window.
TEST_F(Wine, ViewerFailureLineShowsOnItsConsole) {
    for (const char* viewer : {"trisum_view", "trigrid_view"}) {
        SCOPED_TRACE(viewer);
        support::Launch launch = under_wine(viewer);
        launch.terminal = true;
        launch.in = launch.out = launch.err = {support::Stream::terminal};
        support::Child child(launch);
        const auto status = child.reap(patience);
        ASSERT_TRUE(status) << "still running";
        EXPECT_EQ(status->exit_code, 1);
        // Wine's console paints the text with control sequences around each character, and a
        // blank as a cursor move: what is left of them is the line without its blanks.
        std::string shown;
        const std::string painted = support::read_for(child.terminal(), 2s);
        for (std::size_t i = 0; i < painted.size(); ++i) {
            if (painted[i] == '\x1b' && i + 1 < painted.size() && painted[i + 1] == '[') {
                for (i += 2;
                     i < painted.size() && !std::isalpha(static_cast<unsigned char>(painted[i]));)
                    ++i;
                continue;
            }
            shown += painted[i];
        }
        EXPECT_EQ(shown.rfind(std::string(viewer) + ":", 0), 0u) << shown;
    }
}

// The same message and status as on Linux, for the console programs' text and for --help and
// --version (the viewers' too); a pipe without reader is named as such (Windows has no SIGPIPE
// to end the program).
TEST_F(Wine, FailedOutputIsReported) {
    const struct {
        const char* name;
        bool full_disk;
        const char* reason;
    } faults[] = {{"output on /dev/full", true, "No space left on device"},
                  {"reader gone", false, "Broken pipe"}};
    // The console programs' text, and --help and --version of all six.
    std::vector<std::pair<std::string, std::vector<std::string>>> runs;
    for (const ConsoleProgram& p : console_programs) runs.push_back({p.name, {}});
    for (const char* viewer : {"trisum_view", "trigrid_view"})
        for (const char* option : {"--help", "--version"}) runs.push_back({viewer, {option}});
    runs.push_back({"triples_10000", {"--version"}});
    for (const auto& [name, args] : runs) {
        for (const auto& fault : faults) {
            SCOPED_TRACE(name + " " + ::testing::PrintToString(args) + ", " + fault.name);
            int sink = -1;
            if (fault.full_disk) {
                sink = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
            } else {
                int ends[2];
                ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
                ::close(ends[0]);
                sink = ends[1];
            }
            support::Launch launch = under_wine(name);
            launch.argv.insert(launch.argv.end(), args.begin(), args.end());
            launch.in = launch.err = {support::Stream::pipe};  // a wait would never end
            launch.out = {support::Stream::descriptor, sink};
            support::Child child(launch);
            ::close(sink);
            const std::string message = with_crlf(name + ": write error: " + fault.reason + "\n");
            const std::string err = support::read_for(child.error(), patience, message.size());
            const auto status = child.reap(patience);
            ASSERT_TRUE(status) << "still running, waiting for input; it said: " << err;
            EXPECT_EQ(status->exit_code, 1);
            EXPECT_EQ(err, message);
        }
    }
}

// An explore launcher hands its arguments to the viewer after --explore, and the viewer's
// output and status come back through it: a mistake on the command line is the viewer's usage
// error. Away from its viewer it says that it cannot start it.
TEST_F(Wine, ExploreLaunchersEndAsTheirViewerOrSayWhyNot) {
    for (const std::string viewer : {"trisum_view", "trigrid_view"}) {
        SCOPED_TRACE(viewer);
        const FileRun usage = run_to_file(viewer + " explore", {"--cell", "0"});
        ASSERT_TRUE(usage.status) << "still running";
        EXPECT_EQ(usage.status->exit_code, 2) << usage.err;
        EXPECT_EQ(usage.out, "");
        EXPECT_EQ(usage.err.rfind(viewer + ": ", 0), 0u) << usage.err;

        const FileRun help = run_to_file(viewer + " explore", {"--help"});
        ASSERT_TRUE(help.status) << "still running";
        EXPECT_EQ(help.status->exit_code, 0) << help.err;
        EXPECT_NE(help.out.find("--explore"), std::string::npos) << help.out;

        support::TemporaryFolder alone("wine-launcher");
        const std::string launcher = alone.file(viewer + " explore.exe");
        std::filesystem::copy_file(wine::programs + viewer + " explore.exe", launcher);
        support::Launch launch;
        launch.argv = {WINE_RUN, wine::prefix, launcher};
        launch.unset_env = {"DISPLAY"};
        launch.err = {support::Stream::pipe};
        support::Child child(launch);
        const auto status = child.reap(patience);
        ASSERT_TRUE(status) << "still running";
        EXPECT_EQ(status->exit_code, 1);
        const std::string err = support::read_for(child.error(), 0ms);
        EXPECT_EQ(err.rfind(viewer + " explore: cannot start ", 0), 0u) << err;
        EXPECT_NE(err.find(viewer + ".exe: "), std::string::npos) << err;
    }
}

}  // namespace
