/* The work of trisum_pairs written plainly in C, for bench/console.sh: the 64-bit running-sum
   search for the target in argv[1], the 13 x 15 table, one getchar; the same printf calls. */
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    long long target = argc > 1 ? atoll(argv[1]) : 99604;
    long long a = 0, s = 0, b = 0, d, count = 0;
    do {
        a = a + 1;
        s = s + a;
    } while (s < target);
    if (s == target) {
        count = 1;
        printf("solution %2.d :  %lld  %lld", 1, a + 1, a);
    }
    d = s - target;
    for (;;) {
        d = d - a;
        a = a - 1;
        while (d < 0 && a > b) {
            b = b + 1;
            d = d + b;
        }
        if (d != 0 && a >= b) continue;
        if (d == 0) {
            count = count + 1;
            printf("\nsolution %2.lld :  %lld  %lld", count, a + b + 1, a - b);
        }
        if (a <= b) break;
    }
    puts("\n");
    int tj = 0;
    for (int j = 0; j <= 12; ++j) {
        puts("\n\n");
        tj = tj + j;
        int tk = 0;
        for (int k = 0; k <= 14; ++k) {
            tk = tk + k;
            printf("%3.d  ", tj + tk);
        }
    }
    fflush(stdout);
    getchar();
    return 0;
}
