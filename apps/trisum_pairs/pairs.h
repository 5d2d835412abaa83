// The two phases of trisum_pairs: the pairs a >= b >= 0 with T(a) + T(b) equal to a target,
// and the table of T(j) + T(k). T(n) = n(n + 1)/2 is only ever built as a running sum.
#pragma once

#include <cstdio>

/// Writes one line per pair a >= b >= 0 with T(a) + T(b) = target, in order of falling a,
/// numbered from 1 and shown as a + b + 1 and a - b. Each line begins with its newline except
/// the pair (a, 0) of a triangular target, which comes first and has none. Nothing is written
/// when there is no pair. Cost: linear in the smallest a with T(a) >= target.
/// Needs 0 <= target <= 2147450880 (= T(65535)), so every running value fits an int.
void print_pairs(int target, std::FILE* out);

/// Writes the gap after the pairs, then 13 rows (j = 0..12) of 15 cells (k = 0..14) of
/// T(j) + T(k), each row after three newlines and nothing behind the last one.
void print_sum_table(std::FILE* out);
