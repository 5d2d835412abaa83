// Every way of writing 99604 as T(a) + T(b), then a table of T(j) + T(k); waits for a line.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "line_wait.h"
#include "pairs.h"

namespace {

constexpr int target = 99604;

// Writes out what stdout still buffers; a failed write, now or in an earlier automatic flush,
// is reported and ends the program with status 1 instead of a wait. The triple programs have
// the same check, but this program shares no code with them.
void flush_or_exit() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return;
    // errno still holds the failed write's reason: nothing between that write and here fails.
    std::fprintf(stderr, "trisum_pairs: write error: %s\n", std::strerror(errno));
    std::exit(1);
}

}  // namespace

int main() {
    print_pairs(target, stdout);
    print_sum_table(stdout);
    flush_or_exit();  // also the last row, which has no newline behind it
    wait_for_line();
    return 0;
}
