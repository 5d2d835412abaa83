// The viewers' command lines without any display: --help and --version, and one table of bad
// command lines, each ending with status 2 before any window is opened.
#include "process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct Viewer {
    const char* path;
    const char* name;
};
const Viewer trisum_view{TRISUM_VIEW_PATH, "trisum_view"};
const Viewer trigrid_view{TRIGRID_VIEW_PATH, "trigrid_view"};

// With no display at all: a viewer that went on to open a window would fail with status 1.
support::RunResult run(const Viewer& viewer, const std::vector<std::string>& args) {
    support::RunOptions options;
    options.args = args;
    options.unset_env = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    options.timeout = 10s;
    return support::run_program(viewer.path, options);
}

TEST(ViewerCommandLine, HelpAndVersionNeedNoDisplay) {
    for (const Viewer* v : {&trisum_view, &trigrid_view}) {
        SCOPED_TRACE(v->name);
        const support::RunResult help = run(*v, {"--help"});
        EXPECT_EQ(help.exit_code, 0);
        EXPECT_EQ(help.out.rfind(std::string("Usage: ") + v->name + " [OPTION]...\n", 0), 0u)
            << help.out;
        EXPECT_NE(help.out.find("--modulus M"), std::string::npos) << help.out;
        EXPECT_NE(help.out.find("--save DIR"), std::string::npos) << help.out;
        EXPECT_EQ(help.err, "");

        const support::RunResult version = run(*v, {"--version"});
        EXPECT_EQ(version.exit_code, 0);
        EXPECT_EQ(version.out, std::string(v->name) + " (trisum-suite) " SUITE_VERSION "\n");
        EXPECT_EQ(version.err, "");
    }
    EXPECT_NE(run(trisum_view, {"--help"}).out.find("--seed S"), std::string::npos);
}

struct BadLine {
    const Viewer* viewer;
    std::vector<std::string> args;
};

const BadLine bad_lines[] = {
    {&trisum_view, {"--modulus", "1"}},           // below the range
    {&trisum_view, {"--modulus", "251"}},         // above it
    {&trisum_view, {"--modulus=0"}},
    {&trisum_view, {"--modulus", "25x"}},         // not a whole number
    {&trisum_view, {"--modulus", "-25"}},
    {&trisum_view, {"--modulus", " 25"}},
    {&trisum_view, {"--modulus", ""}},
    {&trisum_view, {"--modulus"}},                // no value
    {&trisum_view, {"--seed", "4294967296"}},     // one past the largest seed
    {&trisum_view, {"--seed", "-1"}},
    {&trisum_view, {"--seed", "0x10"}},
    {&trisum_view, {"--seed", "99999999999999999999999"}},  // beyond any integer type
    {&trisum_view, {"--save"}},
    {&trisum_view, {"--save", ""}},               // no folder
    {&trisum_view, {"--save=", "--seed", "1"}},
    {&trisum_view, {"--colours", "5"}},           // unknown option
    {&trisum_view, {"-s", "5"}},                  // no short options
    {&trisum_view, {"picture"}},                  // no arguments
    {&trisum_view, {"--help=yes"}},
    {&trisum_view, {"--seed", "1", "--save", "/tmp", "extra"}},
    {&trigrid_view, {"--modulus", "1"}},
    {&trigrid_view, {"--modulus", "192"}},        // the grids would not fit
    {&trigrid_view, {"--modulus", "1e2"}},
    {&trigrid_view, {"--modulus"}},
    {&trigrid_view, {"--seed", "1"}},             // trigrid_view has no palette to seed
    {&trigrid_view, {"--save", ""}},
    {&trigrid_view, {"--save"}},
    {&trigrid_view, {"grid"}},
    {&trigrid_view, {"--version=1"}},
};

std::string describe(const BadLine& line) {
    std::string text = line.viewer->name;
    for (const std::string& a : line.args) text += " '" + a + "'";
    return text;
}

// Status 2, nothing on standard output, a message that begins with the program's name and the
// hint line, and no attempt at a window.
TEST(ViewerCommandLine, BadCommandLinesEndWithStatusTwoBeforeAnyWindow) {
    for (const BadLine& line : bad_lines) {
        SCOPED_TRACE(describe(line));
        const support::RunResult r = run(*line.viewer, line.args);
        EXPECT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 2) << r.err;
        EXPECT_EQ(r.out, "");
        const std::string name = line.viewer->name;
        EXPECT_EQ(r.err.rfind(name + ": ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("\nTry '" + name + " --help' for more information.\n"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.err.find("window"), std::string::npos) << r.err;
    }
}

}  // namespace
