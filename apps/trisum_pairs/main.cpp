// Every way of writing 99604 as T(a) + T(b), then a table of T(j) + T(k); waits for a line.
#include <cstdio>

#include "pairs.h"

constexpr int target = 99604;

int main() {
    print_pairs(target, stdout);
    print_sum_table(stdout);
    std::fflush(stdout);  // the last row has no newline behind it
    std::getchar();
    return 0;
}
