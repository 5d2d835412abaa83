// The sums of the Moebius function over odd numbers that the triple count weighs its discs
// with: a segmented sieve of mu over the odd numbers, and an identity for the few arguments
// beyond it. Internal to the count (numtheory.cpp).
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace mertens {

using u64 = unsigned long long;

/// The floor of the square root of v, exact: the double's root is only a first guess.
inline u64 isqrt(u64 v) {
    u64 r = static_cast<u64>(std::sqrt(static_cast<double>(v)));
    while (r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    return r;
}

/// M(x) for every odd x <= table_end (mertens[(x - 1) / 2]) and at_root[j] = M(floor(sqrt(L / k)))
/// for k = 4j + 1 < k_table: the count weighs only k = m² + n² with m - n odd, which are 1 mod 4.
struct MertensValues {
    std::vector<std::int32_t> mertens;
    std::vector<std::int32_t> at_root;
    int mu(u64 d) const {  // odd d <= table_end
        return d == 1 ? 1 : mertens[(d - 1) / 2] - mertens[(d - 3) / 2];
    }
    std::int32_t of(u64 x) const { return mertens[(x - 1) / 2]; }  // 1 <= x <= table_end + 1
};

/// M(x) = the sum of mu over the odd numbers up to x, for the count of the triples below
/// limit + 1: every odd x <= table_end, and at_root for k = 4j + 1 < k_table, by the sieve from
/// k = sieved_from on and by the identity below it. Cost: a sieve up to
/// max(sqrt(limit / sieved_from), table_end), memory of one segment and the tables.
MertensValues mertens_values(u64 limit, u64 table_end, u64 k_table, u64 sieved_from);

}  // namespace mertens
