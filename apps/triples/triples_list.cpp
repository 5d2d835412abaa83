// Lists the primitive Pythagorean triples below TRIPLES_BOUND in generation order, then waits.
// Built as triples_1000 (plain lines, waits for a line of input) and triples_10000 (padded
// lines, waits for one key from the terminal, unechoed).
#include <cstdio>

#include "output_check.h"
#include "triple_text.h"

#if !defined(TRIPLES_NAME) || !defined(TRIPLES_BOUND) || !defined(TRIPLES_PADDED_LINES) || \
    !defined(TRIPLES_KEY_WAIT)
#error "each build of the lister sets TRIPLES_NAME, TRIPLES_BOUND, TRIPLES_PADDED_LINES and TRIPLES_KEY_WAIT"
#endif

#if TRIPLES_KEY_WAIT
#include "key_wait.h"
#else
#include "line_wait.h"
#endif

#if TRIPLES_PADDED_LINES
constexpr const char* line_format = padded_line_format;
#else
constexpr const char* line_format = plain_line_format;
#endif

int main() {
    write_triple_list(stdout, TRIPLES_BOUND, line_format);
    flush_or_exit(stdout, TRIPLES_NAME);
#if TRIPLES_KEY_WAIT
    wait_for_key();
#else
    wait_for_line();
#endif
    return 0;
}
