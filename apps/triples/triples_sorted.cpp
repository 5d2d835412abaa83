// Lists the primitive triples below 1000 as generated, then (after a line of input) those with
// hypotenuse up to 100 sorted by hypotenuse, and waits for another line.
#include <cstdio>

#include "line_wait.h"
#include "output_check.h"
#include "triple_text.h"

constexpr char program_name[] = "triples_sorted";

int main() {
    int odd_leg[table_slots] = {};
    int even_leg[table_slots] = {};
    int hypotenuse[table_slots] = {};

    const int count = store_triple_list(stdout, 1000, odd_leg, even_leg, hypotenuse);
    flush_or_exit(stdout, program_name);
    wait_for_line();

    sort_by_hypotenuse(odd_leg, even_leg, hypotenuse, count);
    write_short_hypotenuses(stdout, odd_leg, even_leg, hypotenuse, count);
    flush_or_exit(stdout, program_name);
    wait_for_line();
    return 0;
}
