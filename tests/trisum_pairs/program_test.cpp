// trisum_pairs run as a process: its whole output for 99604, that it does not wait with that
// output in a pipe, and what it does when that output cannot be written.
#include <algorithm>
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "output_faults.h"
#include "process.h"

namespace {

// The run's text built from its description: the one pair of 99604, T(323) + T(307), shown as
// 631 and 16; the gap; 13 rows of T(j) + T(k) cells, each right-aligned in three columns and
// followed by two blanks, the zero cell blank; three newlines in front of every row.
std::string expected_output() {
    std::string text = "\nsolution  1 :  631  16";
    text += "\n\n";
    for (int j = 0; j <= 12; ++j) {
        text += "\n\n\n";
        for (int k = 0; k <= 14; ++k) {
            const int value = j * (j + 1) / 2 + k * (k + 1) / 2;
            const std::string digits = value == 0 ? "" : std::to_string(value);
            text += std::string(3 - digits.size(), ' ') + digits + "  ";
        }
    }
    return text;
}

TEST(PairsProgram, ExpectedTextHasItsDescribedShape) {
    const std::string text = expected_output();
    EXPECT_EQ(text.size(), 1039u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 42);
    EXPECT_EQ(text.substr(text.find("\n\n\n\n\n") + 5, 8), "       1");  // row 0: blank first cell
    EXPECT_EQ(text.substr(text.size() - 10), "169  183  ");
}

struct WaitCase {
    const char* name;
    const char* input;
    bool close_stdin;
    bool ends;  // false: still waiting when the timeout kills it
};

// With the output in a pipe there is no screen to hold, so the program never waits, even with
// its input open and empty. Its wait, with the output on a terminal, is tested with the triple
// programs' waits (tests/triples/line_wait_test.cpp).
const WaitCase wait_cases[] = {
    {"input at its end", "", true, true},
    {"an entered empty line", "\n", false, true},
    {"open, empty input", "", false, true},
};

TEST(PairsProgram, PrintsEverythingAndWithItsOutputInAPipeDoesNotWait) {
    const std::string expected = expected_output();
    for (const WaitCase& c : wait_cases) {
        support::RunOptions options;
        options.input = c.input;
        options.close_stdin = c.close_stdin;
        options.timeout = std::chrono::milliseconds(c.ends ? 20000 : 1000);
        const support::RunResult result = support::run_program(TRISUM_PAIRS_PATH, options);
        EXPECT_EQ(result.out, expected) << c.name;
        EXPECT_EQ(result.err, "") << c.name;
        EXPECT_EQ(result.timed_out, !c.ends) << c.name;
        if (c.ends) {
            EXPECT_EQ(result.exit_code, 0) << c.name;
        }
    }
}

TEST(PairsProgram, FailedOutputIsReportedAndEndsWithoutTheWait) {
    support::expect_output_failures_reported(TRISUM_PAIRS_PATH, "trisum_pairs");
}

}  // namespace
