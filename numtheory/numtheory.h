// Primitive Pythagorean triples by Euclid's parameters, and the gcd that filters them.
#pragma once

/// One primitive Pythagorean triple, odd_leg² + even_leg² = hypotenuse². The legs are told
/// apart by parity, not by size: (15, 8, 17) and (5, 12, 13) both keep the odd leg first.
struct Triple {
    int odd_leg;
    int even_leg;
    int hypotenuse;
};

/// Greatest common divisor by Euclid's remainder loop; gcd(a, 0) = a, gcd(0, b) = b, gcd(0, 0) = 0.
/// A negative argument gives the last nonzero remainder, signed like its dividend: gcd(4, -6) = -2.
int gcd(int a, int b);

// Every bound an int can hold: the loop tests square m and n in 64 bits, and every field of
// a triple is below the bound.
constexpr int max_triple_bound = 2147483647;

namespace detail {

/// The triples of one n in production order (m = n + 1, n + 3, ... while m² + n² < bound),
/// numbered on from `count`; returns the new count. The squares are 64-bit: near the largest
/// bound the last m tested has m² above the int range.
template <typename Action>
int primitive_triples_of(int n, int bound, int count, Action& action) {
    const long long n2 = static_cast<long long>(n) * n;
    // m - n odd: parameters of equal parity only give doubled triples.
    for (int m = n + 1; static_cast<long long>(m) * m < bound - n2; m += 2) {
        if (gcd(m, n) != 1) continue;
        ++count;
        // m² + n² < bound, so all three fields fit an int.
        action(count, Triple{m * m - n * n, 2 * m * n, m * m + n * n});
    }
    return count;
}

}  // namespace detail

/// Calls action(index, triple), index 1, 2, 3, ..., for each primitive triple with hypotenuse <
/// bound (exclusive, any bound up to max_triple_bound), in production order: n, then m ascending,
/// not by hypotenuse. Returns the number produced, which is the last index (0 if none); nothing is
/// allocated. Cost: about 0.2 × bound candidate pairs (m, n), each with a gcd.
template <typename Action>
int enumerate_primitive_triples(int bound, Action&& action) {
    int count = 0;
    // n² + (n + 1)² is the smallest hypotenuse for this n.
    for (long long n = 1; n * n + (n + 1) * (n + 1) < bound; ++n)
        count = detail::primitive_triples_of(static_cast<int>(n), bound, count, action);
    return count;
}

/// The largest bound count_primitive_triples takes.
constexpr long long max_counted_bound = 1000000000000000000;

/// The number of primitive triples with hypotenuse < bound (0 <= bound <= max_counted_bound),
/// the count enumerate_primitive_triples would reach, without producing them: a Möbius sum over
/// odd squarefree d of the pairs m > n >= 1 of opposite parity with m² + n² < bound / d², each
/// disc's pairs counted by walking its convex hull, the smaller ones column by column 24 at
/// once, the many small discs through a histogram of m² + n² and a sum of mu over odd d
/// (numtheory.cpp proves it). Runs on as many threads as the process may use CPUs (at most 16;
/// one below 10^9). Cost: on one core 0.17 s at 10^18 and 10 ms at 10^15 (bench/README.md), and
/// about 5·bound^(1/3) bytes besides 0.2 MiB a thread.
long long count_primitive_triples(long long bound);

/// The threads count_primitive_triples uses for `bound`.
int counting_threads(long long bound);

namespace detail {

/// Where the count's ranges of odd d meet: d <= hull_end by the hull walk, d <= column_end by
/// columns (24 discs at once), d <= table_end by the histogram, beyond by the sum of mu, which
/// a sieve gives for the histogram's values from sieved_from on and an identity below it.
struct CountSplit {
    long long hull_end, column_end, table_end, sieved_from;
};

/// The split count_primitive_triples uses for `bound`.
CountSplit choose_split(long long bound);

/// count_primitive_triples on `threads` threads (>= 1) with any split of positive numbers: each
/// gives the same count.
long long count_primitive_triples(long long bound, int threads, CountSplit split);

/// The count's f(v): the pairs m > n >= 1 of opposite parity with m² + n² <= v (v <= 2^61),
/// by walking the convex hull of the lattice points of one octant of the disc.
unsigned long long hull_pairs(unsigned long long v);

}  // namespace detail
