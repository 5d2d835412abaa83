#include "pairs.h"

namespace {

// puts() on any stream: the string, then a newline of its own.
void put_line(const char* text, std::FILE* out) {
    std::fputs(text, out);
    std::fputc('\n', out);
}

}  // namespace

void print_pairs(int target, std::FILE* out) {
    // Climb to the smallest a with T(a) >= target.
    int a = 0;
    int s = 0;
    do {
        a = a + 1;
        s = s + a;
    } while (s < target);

    int count = 0;
    if (s == target) {
        count = 1;
        std::fprintf(out, "solution %2.d :  %d  %d", 1, a + 1, a);
    }

    // d tracks T(a) + T(b) - target; each move of an index adds or subtracts that index only.
    int b = 0;
    int d = s - target;
    for (;;) {
        d = d - a;  // the old a leaves the sum
        a = a - 1;
        while (d < 0 && a > b) {
            b = b + 1;
            d = d + b;
        }
        if (d != 0 && a >= b) continue;
        if (d == 0) {
            count = count + 1;
            std::fprintf(out, "\nsolution %2.d :  %d  %d", count, a + b + 1, a - b);
        }
        if (a <= b) break;
    }
}

void print_sum_table(std::FILE* out) {
    put_line("\n", out);
    int tj = 0;
    for (int j = 0; j <= 12; ++j) {
        put_line("\n\n", out);
        tj = tj + j;
        int tk = 0;
        for (int k = 0; k <= 14; ++k) {
            tk = tk + k;
            std::fprintf(out, "%3.d  ", tj + tk);  // precision 0: the single 0 cell is blank
        }
    }
}
