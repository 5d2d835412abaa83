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

// Above this bound m² would overflow an int.
constexpr int max_triple_bound = 2000000000;

/// Calls action(index, triple), index 1, 2, 3, ..., for each primitive triple with hypotenuse < bound
/// (exclusive, bound <= max_triple_bound), in production order: n, then m ascending, not by hypotenuse.
/// Returns the number produced, which is the last index (0 if none); nothing is allocated.
template <typename Action>
int enumerate_primitive_triples(int bound, Action&& action) {
    int count = 0;
    // n² + (n + 1)² is the smallest hypotenuse for this n.
    for (int n = 1; n * n + (n + 1) * (n + 1) < bound; ++n) {
        // m - n odd: parameters of equal parity only give doubled triples.
        for (int m = n + 1; m * m < bound - n * n; m += 2) {
            if (gcd(m, n) != 1) continue;
            ++count;
            action(count, Triple{m * m - n * n, 2 * m * n, m * m + n * n});
        }
    }
    return count;
}
