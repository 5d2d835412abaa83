// The sums of mu that the triple count weighs its discs with, against mu by trial division.
#include <gtest/gtest.h>

#include <vector>

#include "mertens.h"

namespace {

using u64 = unsigned long long;

int mu_by_trial_division(u64 n) {  // n odd
    int mu = 1;
    for (u64 p = 3; p * p <= n; p += 2) {
        if (n % p != 0) continue;
        n /= p;
        if (n % p == 0) return 0;
        mu = -mu;
    }
    return n > 1 ? -mu : mu;
}

// M(x) for every odd x <= largest as sums[(x - 1) / 2], by a running sum.
std::vector<int> running_sums(u64 largest) {
    std::vector<int> sums;
    int sum = 0;
    for (u64 n = 1; n <= largest; n += 2) sums.push_back(sum += mu_by_trial_division(n));
    return sums;
}

int sum_to(const std::vector<int>& sums, u64 x) { return x == 0 ? 0 : sums[(x - 1) / 2]; }

// The table of every odd number up to table_end, over many segments of the sieve (which take
// 2^15 odd numbers each) and into a partial last one: every mu, so every number near a square
// of a sieving prime or just above a segment's start, and every product of sieved primes with
// one prime left over.
TEST(MertensValues, TableMatchesTrialDivision) {
    const std::vector<int> sums = running_sums(1500001);
    for (const u64 table_end : {1ULL, 3ULL, 65535ULL, 65537ULL, 131073ULL, 1500001ULL}) {
        // No roots asked for: the sieve ends at the table's end.
        const mertens::MertensValues values = mertens::mertens_values(1, table_end, 1, 1);
        ASSERT_EQ(values.mertens.size(), (table_end + 1) / 2);
        for (u64 x = 1; x <= table_end; x += 2) {
            ASSERT_EQ(values.of(x), sum_to(sums, x)) << "M(" << x << "), table to " << table_end;
            ASSERT_EQ(values.mu(x), mu_by_trial_division(x)) << "mu(" << x << ")";
        }
    }
}

// M(floor(sqrt(limit / k))) for every k below the table's, by the sieve from sieved_from on and
// by the identity below it: each way alone and split, at limits whose roots end in different
// places of a segment.
TEST(MertensValues, RootsMatchTrialDivisionForEverySplit) {
    const std::vector<int> sums = running_sums(1000001);
    struct Case {
        u64 limit, table_end, sieved_from;
    };
    const Case cases[] = {
        {1000000000000, 1001, 1},          // the sieve to 10^6, over 16 segments
        {1000000000000, 1001, 250},        // the sieve to 63 245, the identity below k = 250
        {1000000000000, 1001, 994013},     // the identity for every k
        {999999999999, 1999, 7},           // the table beyond the identity's quotients
        {131072 * 131072ULL + 5, 363, 1},  // the roots end just past a segment
        {50000000000, 473, 30},
    };
    for (const Case& c : cases) {
        const u64 k_table = c.limit / ((c.table_end + 2) * (c.table_end + 2)) + 1;
        const u64 sieved_from = std::min(c.sieved_from, k_table);
        const mertens::MertensValues values =
            mertens::mertens_values(c.limit, c.table_end, k_table, sieved_from);
        ASSERT_EQ(values.at_root.size(), (k_table + 2) / 4);
        for (u64 k = 1; k < k_table; k += 4)
            ASSERT_EQ(values.at_root[k / 4], sum_to(sums, mertens::isqrt(c.limit / k)))
                << "k " << k << ", limit " << c.limit << ", sieved from " << sieved_from;
    }
}

}  // namespace
