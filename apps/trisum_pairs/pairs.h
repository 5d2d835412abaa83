// The two phases of trisum_pairs: the pairs a >= b >= 0 with T(a) + T(b) equal to a target,
// and the table of T(j) + T(k). T(n) = n(n + 1)/2 is only ever built as a running sum.
#pragma once

#include <cstdio>

/// The largest target: T(a) stays far inside 64 bits for every a the search reaches.
constexpr long long max_pairs_target = 1000000000000000000;

/// Writes one line per pair a >= b >= 0 with T(a) + T(b) = target, in order of falling a,
/// numbered from 1 and shown as a + b + 1 and a - b. Each line begins with its newline except
/// the pair (a, 0) of a triangular target (a >= 1), which comes first and has none. Nothing is
/// written when there is no pair. Needs 0 <= target <= max_pairs_target. Cost: linear in the
/// smallest a with T(a) >= target (about 1.4 × 10^9 steps for 10^18).
void print_pairs(long long target, std::FILE* out);

/// The largest table side.
constexpr int max_table_side = 1000;

/// Writes the gap after the pairs, then `rows` rows (j = 0 .. rows - 1) of `columns` cells
/// (k = 0 .. columns - 1) of T(j) + T(k), each row after three newlines and nothing behind the
/// last one. Every cell is right-aligned in the width of the largest one, at least 3, and
/// followed by two blanks; the 0 cell is all blanks. Needs 1 <= rows, columns <= max_table_side.
void print_sum_table(std::FILE* out, int rows = 13, int columns = 15);
