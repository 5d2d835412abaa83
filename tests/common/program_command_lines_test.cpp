// The six programs' own command lines: every mistake is a usage error (status 2, nothing on
// standard output, two lines on standard error, no wait, no window) that shows what the user
// typed whole and harmless, and --help and --version answer at once, also on a terminal, need
// no display, and report an output they cannot write; each help line tells the range and the
// default its program keeps.
// GCC 12 warns of an uninitialised std::function deep inside libstdc++'s <regex> when the
// sanitizers change its inlining; the warning is about the library's code, not this test's.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "folder.h"
#include "output_faults.h"
#include "process.h"

namespace {

using namespace std::chrono_literals;

struct Program {
    const char* name;
    const char* path;
    std::vector<std::string> options;    // every option that takes a value, and the flags
    std::vector<std::string> defaulted;  // those of them whose help line names a default
};

const Program programs[] = {
    {"trisum_pairs",
     TRISUM_PAIRS_PATH,
     {"--target", "--rows", "--columns", "--format", "--count"},
     {"--target", "--rows", "--columns", "--format"}},
    {"triples_1000",
     TRIPLES_1000_PATH,
     {"--below", "--format", "--count"},
     {"--below", "--format"}},
    {"triples_10000",
     TRIPLES_10000_PATH,
     {"--below", "--format", "--count"},
     {"--below", "--format"}},
    {"triples_sorted",
     TRIPLES_SORTED_PATH,
     {"--below", "--upto", "--format"},
     {"--below", "--upto", "--format"}},
    // --seed names its default on the line below; --save has none (no folder: a window).
    {"trisum_view",
     TRISUM_VIEW_PATH,
     {"--seed", "--modulus", "--cell", "--palette", "--save", "--explore", "--numbers"},
     {"--modulus", "--cell", "--palette"}},
    {"trigrid_view",
     TRIGRID_VIEW_PATH,
     {"--modulus", "--cell", "--save", "--explore", "--numbers"},
     {"--modulus", "--cell"}},
};

// No display at all: a viewer that went on to open a window would fail with status 1 and a
// message about the window.
const std::vector<std::string> no_display = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};

struct BadCommandLine {
    const char* program;
    std::vector<std::string> arguments;
    std::string what;  // the start of what the first line says after "<program>: "
};

// One table over the programs. Standard input stays open, so a program that went on to its
// wait would not end.
const BadCommandLine bad_command_lines[] = {
    {"trisum_pairs", {"--bogus"}, "unknown option '--bogus'"},
    {"trisum_pairs", {"-t", "5"}, "unknown option '-t'"},
    {"trisum_pairs", {"--target"}, "option '--target' requires a value"},
    {"trisum_pairs", {"--target", "-1"}, "invalid number for --target: '-1'"},
    {"trisum_pairs", {"--target=+5"}, "invalid number for --target: '+5'"},
    {"trisum_pairs", {"--target=1e3"}, "invalid number for --target: '1e3'"},
    {"trisum_pairs", {"--target= 5"}, "invalid number for --target: ' 5'"},
    {"trisum_pairs",
     {"--target=1000000000000000000000000000001"},
     "--target 1000000000000000000000000000001 is out of range (0 to "
     "1000000000000000000000000000000)"},
    {"trisum_pairs",
     {"--target=999999999999999999999999999999999999999999"},
     "--target 999999999999999999999999999999999999999999 is out of range"},
    {"trisum_pairs", {"--target=-0"}, "invalid number for --target: '-0'"},
    {"trisum_pairs", {"--target="}, "invalid number for --target: ''"},
    {"trisum_pairs",
     {"--format", "xml"},
     "invalid value for --format: 'xml' (one of text, csv, jsonl)"},
    {"trisum_pairs", {"--format=CSV"}, "invalid value for --format: 'CSV'"},
    {"trisum_pairs", {"--format"}, "option '--format' requires a value"},
    {"trisum_pairs", {"--count=yes"}, "option '--count' takes no value"},
    {"trisum_pairs", {"--count", "--rows", "3"}, "--rows: --count prints no table"},
    {"trisum_pairs",
     {"--format=csv", "--columns=3"},
     "--columns: the table is text only, not --format csv"},
    {"trisum_pairs",
     {"--rows=3", "--format=jsonl"},
     "--rows: the table is text only, not --format jsonl"},
    {"trisum_pairs", {"--rows=0"}, "--rows 0 is out of range (1 to 1000)"},
    {"trisum_pairs", {"--rows", "1001"}, "--rows 1001 is out of range (1 to 1000)"},
    {"trisum_pairs", {"--columns=0"}, "--columns 0 is out of range (1 to 1000)"},
    {"trisum_pairs", {"--columns=1001"}, "--columns 1001 is out of range (1 to 1000)"},
    {"trisum_pairs", {"--columns=12x"}, "invalid number for --columns: '12x'"},
    {"trisum_pairs", {"99604"}, "unexpected argument '99604'"},
    {"trisum_pairs", {"--help=me"}, "option '--help' takes no value"},
    {"triples_1000", {"--below=0"}, "--below 0 is out of range (1 to 2147483647)"},
    {"triples_1000",
     {"--below=2147483648"},
     "--below 2147483648 is out of range (1 to 2147483647)"},
    {"triples_1000", {"--below="}, "invalid number for --below: ''"},
    {"triples_1000", {"--below", "0x10"}, "invalid number for --below: '0x10'"},
    {"triples_1000", {"--below"}, "option '--below' requires a value"},
    {"triples_1000", {"--upto=5"}, "unknown option '--upto'\n"},
    {"triples_1000",
     {"--below=1000000000000000001", "--count"},
     "--below 1000000000000000001 is out of range (1 to 1000000000000000000)"},
    {"triples_1000",
     {"--below=3000000000", "--format=csv"},
     "--below 3000000000 is out of range (1 to 2147483647)"},
    {"triples_1000",
     {"--format=json"},
     "invalid value for --format: 'json' (one of text, csv, jsonl)"},
    {"triples_10000", {"--count=1"}, "option '--count' takes no value"},
    {"triples_1000", {"1000"}, "unexpected argument '1000'"},
    {"triples_10000", {"--below=-10000"}, "invalid number for --below: '-10000'"},
    {"triples_10000", {"--below=0"}, "--below 0 is out of range (1 to 2147483647)"},
    {"triples_10000", {"--below=2147483648"}, "--below 2147483648 is out of range"},
    {"triples_10000", {"--version=2"}, "option '--version' takes no value"},
    {"triples_10000", {"--", "--below=5"}, "unexpected argument '--below=5'"},
    {"triples_sorted", {"--below=0"}, "--below 0 is out of range (1 to 10000000)"},
    {"triples_sorted", {"--below=10000001"}, "--below 10000001 is out of range (1 to 10000000)"},
    {"triples_sorted",
     {"--upto=2147483648"},
     "--upto 2147483648 is out of range (0 to 2147483647)"},
    {"triples_sorted", {"--upto=-1"}, "invalid number for --upto: '-1'"},
    {"triples_sorted", {"--upto"}, "option '--upto' requires a value"},
    {"triples_sorted", {"--target=5"}, "unknown option '--target'\n"},
    {"triples_sorted", {"-"}, "unexpected argument '-'"},
    {"triples_sorted", {"--count"}, "unknown option '--count'"},
    {"triples_sorted", {"--format", "text,csv"}, "invalid value for --format: 'text,csv'"},
    {"trisum_view", {"--modulus", "1"}, "--modulus 1 is out of range (2 to 250)"},
    {"trisum_view", {"--modulus", "251"}, "--modulus 251 is out of range (2 to 250)"},
    {"trisum_view", {"--modulus=0"}, "--modulus 0 is out of range (2 to 250)"},
    {"trisum_view", {"--modulus", "25x"}, "invalid number for --modulus: '25x'"},
    {"trisum_view", {"--modulus", "-25"}, "invalid number for --modulus: '-25'"},
    {"trisum_view", {"--modulus", " 25"}, "invalid number for --modulus: ' 25'"},
    {"trisum_view", {"--modulus", ""}, "invalid number for --modulus: ''"},
    {"trisum_view", {"--modulus"}, "option '--modulus' requires a value"},
    {"trisum_view",
     {"--seed", "4294967296"},
     "--seed 4294967296 is out of range (0 to 4294967295)"},
    {"trisum_view", {"--seed", "-1"}, "invalid number for --seed: '-1'"},
    {"trisum_view", {"--seed", "0x10"}, "invalid number for --seed: '0x10'"},
    {"trisum_view",
     {"--seed", "99999999999999999999999"},
     "--seed 99999999999999999999999 is out of range"},
    {"trisum_view", {"--save"}, "option '--save' requires a value"},
    {"trisum_view", {"--save", ""}, "no folder for --save: ''"},
    {"trisum_view", {"--save=", "--seed", "1"}, "no folder for --save: ''"},
    {"trisum_view", {"--colours", "5"}, "unknown option '--colours'"},
    {"trisum_view", {"-s", "5"}, "unknown option '-s'"},
    {"trisum_view", {"picture"}, "unexpected argument 'picture'"},
    {"trisum_view", {"--help=yes"}, "option '--help' takes no value"},
    {"trisum_view", {"--seed", "1", "--save", "/tmp", "extra"}, "unexpected argument 'extra'"},
    {"trisum_view", {"--cell", "0"}, "--cell 0 is out of range (1 to 60)"},
    {"trisum_view", {"--cell", "61"}, "--cell 61 is out of range (1 to 60)"},
    {"trisum_view", {"--palette", "rainbow"}, "invalid value for --palette: 'rainbow'"},
    {"trisum_view", {"--palette", "Cyclic"}, "invalid value for --palette: 'Cyclic'"},
    {"trisum_view", {"--palette"}, "option '--palette' requires a value"},
    {"trisum_view", {"--explore=yes"}, "option '--explore' takes no value"},
    // --numbers writes beside the pictures of --save, and explore mode has its key e.
    {"trisum_view", {"--numbers"}, "--numbers: written only with --save DIR"},
    {"trisum_view", {"--numbers", "--seed", "1"}, "--numbers: written only with --save DIR"},
    {"trisum_view", {"--numbers", "--explore"}, "--numbers: explore mode writes them with e"},
    {"trisum_view",
     {"--save", "/tmp", "--explore", "--numbers"},
     "--numbers: explore mode writes them with e"},
    {"trisum_view", {"--numbers=yes", "--save", "/tmp"}, "option '--numbers' takes no value"},
    {"trigrid_view", {"--numbers"}, "--numbers: written only with --save DIR"},
    {"trigrid_view",
     {"--numbers", "--save", "/tmp", "--explore"},
     "--numbers: explore mode writes them with e"},
    {"trigrid_view", {"--cell", "101"}, "--cell 101 is out of range (1 to 100)"},
    {"trigrid_view",
     {"--palette", "cyclic"},
     "unknown option '--palette'"},  // grey and parity only
    {"trigrid_view", {"--explore", "grid"}, "unexpected argument 'grid'"},
    {"trigrid_view", {"--modulus", "1"}, "--modulus 1 is out of range (2 to 1000)"},
    {"trigrid_view", {"--modulus", "1001"}, "--modulus 1001 is out of range (2 to 1000)"},
    {"trigrid_view", {"--modulus", "1e2"}, "invalid number for --modulus: '1e2'"},
    {"trigrid_view", {"--modulus"}, "option '--modulus' requires a value"},
    {"trigrid_view", {"--seed", "1"}, "unknown option '--seed'"},  // no palette to seed
    {"trigrid_view", {"--save", ""}, "no folder for --save: ''"},
    {"trigrid_view", {"--save"}, "option '--save' requires a value"},
    {"trigrid_view", {"grid"}, "unexpected argument 'grid'"},
    {"trigrid_view", {"--version=1"}, "option '--version' takes no value"},
    // An abbreviation of several options names them all; one of a single option is that option.
    {"trisum_view", {"--s", "5"}, "option '--s' is ambiguous; possibilities: '--seed' '--save'\n"},
    {"trisum_view",
     {"--sa=5", "--s=5"},
     "option '--s' is ambiguous; possibilities: '--seed' '--save'\n"},
    {"trisum_view", {"--se=x"}, "invalid number for --seed: 'x'"},
    {"trigrid_view", {"--mod", "1"}, "--modulus 1 is out of range (2 to 1000)"},
    {"trisum_pairs", {"--col=0"}, "--columns 0 is out of range (1 to 1000)"},
    {"trisum_pairs",
     {"--c=0"},
     "option '--c' is ambiguous; possibilities: '--columns' '--count'\n"},
    // What the user typed comes back whole, with control bytes, backslashes and bytes that are
    // no UTF-8 as C escapes, and valid UTF-8 as it is: never anything a terminal would act on.
    {"triples_1000",
     {"--below", "\x1b[2J\x1b[31mX"},
     "invalid number for --below: '\\033[2J\\033[31mX'\n"},
    {"triples_1000", {"--below=7\n"}, "invalid number for --below: '7\\n'\n"},
    {"triples_1000", {"--below=a\\b"}, "invalid number for --below: 'a\\\\b'\n"},
    {"triples_1000", {"--below=\t\r\x7f"}, "invalid number for --below: '\\t\\r\\177'\n"},
    {"triples_10000",
     {"--below=\xc2\x9b"
      "2J"},
     "invalid number for --below: '\\302\\2332J'\n"},  // C1 CSI
    {"triples_sorted", {"--upto=\xc3\xa9"}, "invalid number for --upto: '\xc3\xa9'\n"},
    {"triples_sorted", {"\xff\xc3("}, "unexpected argument '\\377\\303('\n"},
    {"triples_sorted", {"\xed\xa0\x80"}, "unexpected argument '\\355\\240\\200'\n"},  // a surrogate
    {"trisum_pairs", {"-\n"}, "unknown option '-\\n'\n"},
    {"trisum_pairs", {"--a\\b=1"}, "unknown option '--a\\\\b'\n"},
    {"trisum_view", {"--\x1b]0;title\x07"}, "unknown option '--\\033]0;title\\a'\n"},
    {"trigrid_view", {"--save", "/tmp", "\n"}, "unexpected argument '\\n'\n"},
    // The whole word, the character that straddles byte 63 included.
    {"trisum_pairs",
     {"--" + std::string(61, 'x') + "\xc3\xa9" + "yz"},
     "unknown option "
     "'--xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\xc3\xa9yz'\n"},
};

const Program& program_named(const std::string& name) {
    for (const Program& p : programs)
        if (name == p.name) return p;
    ADD_FAILURE() << "no program " << name;
    return programs[0];
}

TEST(ProgramCommandLines, MistakesAreUsageErrors) {
    for (const BadCommandLine& c : bad_command_lines) {
        std::string shown = c.program;
        for (const std::string& a : c.arguments) shown += " '" + a + "'";
        SCOPED_TRACE(shown);
        support::RunOptions options;
        options.args = c.arguments;
        options.close_stdin = false;
        options.unset_env = no_display;
        options.timeout = 10s;
        const support::RunResult run = support::run_program(program_named(c.program).path, options);
        EXPECT_FALSE(run.timed_out);
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(run.out, "");
        const std::string name = c.program;
        const std::string first = name + ": " + c.what;
        EXPECT_EQ(run.err.substr(0, first.size()), first);
        const std::string try_line = "\nTry '" + name + " --help' for more information.\n";
        ASSERT_GE(run.err.size(), try_line.size());
        EXPECT_EQ(run.err.substr(run.err.size() - try_line.size()), try_line);
        EXPECT_EQ(run.err.find('\n'), run.err.size() - try_line.size());  // exactly two lines
        EXPECT_EQ(run.err.find("window"), std::string::npos);
    }
}

// The text read back from a terminal, with its "\r\n" line ends made "\n" again.
std::string without_returns(const std::string& text) {
    std::string plain;
    for (char ch : text)
        if (ch != '\r') plain += ch;
    return plain;
}

// Run on a terminal, where a wait would wait; the test never types anything.
support::RunResult run_on_terminal(const Program& program, const std::string& argument) {
    support::Launch launch;
    launch.argv = {program.path, argument};
    launch.unset_env = no_display;
    launch.terminal = true;
    launch.in = launch.out = launch.err = {support::Stream::terminal};
    support::Child child(launch);
    support::RunResult run;
    run.out = without_returns(support::read_for(child.terminal(), 10s));
    const std::optional<support::Status> status = child.reap(10s);
    run.timed_out = !status;
    if (status) run.exit_code = status->exit_code;
    return run;
}

// Every --help shares the standard lines in GNU's words and fits a terminal of 80 columns.
TEST(ProgramCommandLines, HelpDescribesEveryOptionAndEndsAtOnce) {
    const std::string standard_options = "\n  --help        display this help and exit"
                                         "\n  --version     output version information and exit\n";
    const std::string status_0 = "\nExit status:\n  0  on success\n  1  if ";
    const std::string status_2 = "\n  2  for a mistake on the command line\n";
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        const support::RunResult run = run_on_terminal(p, "--help");
        EXPECT_FALSE(run.timed_out) << "it waited";
        EXPECT_EQ(run.exit_code, 0);
        const std::string usage = std::string("Usage: ") + p.name + " [OPTION]...\n";
        EXPECT_EQ(run.out.substr(0, usage.size()), usage);
        for (const std::string& option : p.options)
            EXPECT_NE(run.out.find("\n  " + option + " "), std::string::npos) << option;
        for (const std::string& option : p.defaulted) {
            const std::size_t at = run.out.find("\n  " + option + " ");
            if (at == std::string::npos) continue;  // reported above
            const std::string line = run.out.substr(at + 1, run.out.find('\n', at + 1) - at - 1);
            EXPECT_NE(line.find("default"), std::string::npos) << line;
        }
        EXPECT_NE(run.out.find(standard_options), std::string::npos);
        EXPECT_NE(run.out.find(status_0), std::string::npos);
        ASSERT_GE(run.out.size(), status_2.size());
        EXPECT_EQ(run.out.substr(run.out.size() - status_2.size()), status_2);
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(line.size(), 79u) << "wider than a terminal of 80 columns: " << line;
        // Standard output alone on a pipe: the same text, nothing on standard error.
        support::RunOptions options;
        options.args = {"--help"};
        options.close_stdin = false;
        options.unset_env = no_display;
        const support::RunResult piped = support::run_program(p.path, options);
        EXPECT_EQ(piped.exit_code, 0);
        EXPECT_EQ(piped.out, run.out);
        EXPECT_EQ(piped.err, "");
    }
}

// The text of `option`'s help: its line and the indented lines under it, the blanks between
// words made one; "" if the help has no such line.
std::string help_of(const std::string& help, const std::string& option) {
    std::size_t line = help.find("\n  " + option + " ");
    if (line == std::string::npos) return "";
    std::string text;
    const std::string indent(16, ' ');
    do {
        const std::size_t end = help.find('\n', line + 1);
        text += ' ' + help.substr(line + 1, end - line - 1);
        line = end;
    } while (help.compare(line + 1, indent.size(), indent) == 0);
    return std::regex_replace(text, std::regex(" +"), " ");
}

// A number as a help writes it, in digits or as 10^k, in digits.
std::string digits_of(const std::string& shown) {
    const std::size_t power = shown.find("10^");
    if (power != 0) return shown;
    return "1" + std::string(std::stoul(shown.substr(3)), '0');
}

// What a run of `p` leaves: its status, its standard output and, for a viewer, the files it
// saves (into a folder of its own, so --save is added).
std::string outcome(const Program& p, std::vector<std::string> args) {
    const bool saves = std::find(p.options.begin(), p.options.end(), "--save") != p.options.end();
    support::TemporaryFolder folder("options-default");
    if (saves) args.insert(args.end(), {"--save", folder.path});
    support::RunOptions options;
    options.args = args;
    options.unset_env = no_display;
    options.timeout = 60s;
    const support::RunResult run = support::run_program(p.path, options);
    std::string seen = "status " + std::to_string(run.exit_code) + "\n" + run.out + run.err;
    for (const std::string& name : folder.names()) seen += "\n" + name + ":\n" + folder.text(name);
    return seen;
}

// Each help line tells the range and the default its program keeps: the range it names is the
// one the program's out-of-range message gives (with the flag that widens it, the wider one),
// and a run with the default it names given is a run without the option. Read from the
// programs themselves, so a help line and the program's table cannot drift apart.
TEST(ProgramCommandLines, HelpLinesTellTheRangesAndDefaultsTheProgramsKeep) {
    const std::regex range("(?:^|[ (])(10\\^[0-9]+|[0-9]+) to (10\\^[0-9]+|[0-9]+)\\b");
    const std::regex widened("or to (10\\^[0-9]+|[0-9]+) with (--[a-z]+)");
    const std::regex number_default("default:? ([0-9]+)");
    const std::regex word_default(" ([a-z]+) \\(default");
    const std::regex message("is out of range \\(([0-9]+) to ([0-9]+)\\)\n");
    const std::string beyond(45, '9');  // beyond every range, even 128 bits
    for (const Program& p : programs) {
        const support::RunResult help = run_on_terminal(p, "--help");
        // The arguments every run below has: a seed, where the default one is the clock's.
        std::vector<std::string> steady;
        if (help_of(help.out, "--seed") != "") steady = {"--seed=1"};
        for (const std::string& option : p.options) {
            SCOPED_TRACE(std::string(p.name) + " " + option);
            const std::string text = help_of(help.out, option);
            // What kind of value it takes, by the program's own answer to an empty one.
            support::RunOptions empty;
            empty.args = {option + "="};
            empty.unset_env = no_display;
            const std::string answer = support::run_program(p.path, empty).err;
            const std::string lead = std::string(p.name) + ": ";
            const bool number = answer.rfind(lead + "invalid number for " + option, 0) == 0;
            const bool word = answer.rfind(lead + "invalid value for " + option, 0) == 0;
            std::smatch found;
            if (number) {
                ASSERT_TRUE(std::regex_search(text, found, range)) << text;
                const std::string low = digits_of(found[1]);
                // Each try's arguments, and the largest value the help names for it.
                std::vector<std::pair<std::vector<std::string>, std::string>> tries = {
                    {{option + "=" + beyond}, digits_of(found[2])}};
                std::smatch wider;
                if (std::regex_search(text, wider, widened))
                    tries.push_back({{option + "=" + beyond, wider[2]}, digits_of(wider[1])});
                for (const auto& [args, high] : tries) {
                    support::RunOptions run;
                    run.args = args;
                    run.unset_env = no_display;
                    const std::string err = support::run_program(p.path, run).err;
                    std::smatch said;
                    ASSERT_TRUE(std::regex_search(err, said, message)) << err;
                    EXPECT_EQ(said[1].str() + " to " + said[2].str(), low + " to " + high)
                        << args.back() << " against the help: " << text;
                }
            }
            const bool named = (number && std::regex_search(text, found, number_default)) ||
                               (word && std::regex_search(text, found, word_default));
            const bool ought =
                std::find(p.defaulted.begin(), p.defaulted.end(), option) != p.defaulted.end();
            EXPECT_EQ(named, ought) << text;
            if (!named) continue;
            std::vector<std::string> given = steady;
            given.push_back(option + "=" + found[1].str());
            EXPECT_EQ(outcome(p, given), outcome(p, steady)) << given.back() << ": " << text;
        }
    }
}

// The name, the version, then the copyright holder as LICENSE names it and the licence, in the
// manner of GNU's programs.
TEST(ProgramCommandLines, VersionNamesTheCopyrightAndLicenceAndEndsAtOnce) {
    std::ifstream licence(LICENSE_PATH);
    std::string title, blank, copyright;
    std::getline(licence, title);
    std::getline(licence, blank);
    std::getline(licence, copyright);
    ASSERT_EQ(title, "MIT License");
    const std::string lead = "Copyright (c) ";
    ASSERT_EQ(copyright.rfind(lead, 0), 0u) << copyright;
    const std::string holder = copyright.substr(lead.size());  // "2026 Seed ... maintainers"
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        const support::RunResult run = run_on_terminal(p, "--version");
        EXPECT_FALSE(run.timed_out) << "it waited";
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.out,
                  std::string(p.name) + " (trisum-suite) " + SUITE_VERSION + "\n" +
                      "Copyright (C) " + holder +
                      "\n"
                      "License MIT: <https://opensource.org/licenses/MIT>.\n"
                      "This is free software: you are free to change and redistribute it.\n"
                      "There is NO WARRANTY, to the extent permitted by law.\n");
    }
}

// --help and --version into an output that takes nothing (closed, a full disk, a pipe without
// reader) fail as the programs' own text does, the viewers' too, though they open a closed
// standard descriptor on /dev/null for what follows.
TEST(ProgramCommandLines, HelpAndVersionIntoAFailingOutputAreWriteErrors) {
    for (const Program& p : programs)
        for (const char* option : {"--help", "--version"}) {
            SCOPED_TRACE(std::string(p.name) + " " + option);
            support::expect_output_failures_reported(p.path, p.name, {option});
        }
}

}  // namespace
