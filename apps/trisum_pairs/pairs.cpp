#include "pairs.h"

namespace {

// puts() on any stream: the string, then a newline of its own.
void put_line(const char* text, std::FILE* out) {
    std::fputs(text, out);
    std::fputc('\n', out);
}

}  // namespace

void print_pairs(long long target, std::FILE* out) {
    // Climb to the smallest a with T(a) >= target.
    long long a = 0;
    long long s = 0;
    do {
        a = a + 1;
        s = s + a;
    } while (s < target);

    long long count = 0;
    if (s == target) {
        count = 1;
        std::fprintf(out, "solution %2.d :  %lld  %lld", 1, a + 1, a);
    }

    // d tracks T(a) + T(b) - target; each move of an index adds or subtracts that index only.
    long long b = 0;
    long long d = s - target;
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
            std::fprintf(out, "\nsolution %2.lld :  %lld  %lld", count, a + b + 1, a - b);
        }
        if (a <= b) break;
    }
}

void print_sum_table(std::FILE* out, int rows, int columns) {
    // The largest cell is the last one; three columns at least, as the 13 x 15 table has.
    int width = 1;
    for (int largest = (rows - 1) * rows / 2 + (columns - 1) * columns / 2; largest >= 10; largest /= 10)
        ++width;
    if (width < 3) width = 3;

    put_line("\n", out);
    int tj = 0;
    for (int j = 0; j < rows; ++j) {
        put_line("\n\n", out);
        tj = tj + j;
        int tk = 0;
        for (int k = 0; k < columns; ++k) {
            tk = tk + k;
            std::fprintf(out, "%*.d  ", width, tj + tk);  // precision 0: the single 0 cell is blank
        }
    }
}
