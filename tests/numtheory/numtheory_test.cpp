// gcd and the primitive triple generator, against known values and a direct search.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

#include "numtheory.h"
#include "reference.h"

namespace {

using Fields = std::array<int, 3>;  // odd leg, even leg, hypotenuse

Fields fields(Triple t) { return {t.odd_leg, t.even_leg, t.hypotenuse}; }
Fields fields(reference::Found t) { return {t.odd_leg, t.even_leg, t.hypotenuse}; }

// The triples produced below `bound`, in order, after checking the indices run 1, 2, 3, ...
// and that the result is the last of them.
std::vector<Fields> produce(int bound) {
    std::vector<Fields> produced;
    const int result = enumerate_primitive_triples(bound, [&](int index, Triple t) {
        EXPECT_EQ(index, int(produced.size()) + 1) << "bound " << bound;
        produced.push_back(fields(t));
    });
    EXPECT_EQ(result, int(produced.size())) << "bound " << bound;
    return produced;
}

TEST(Gcd, KnownValues) {
    struct Case {
        int a, b, expected;
    };
    const Case cases[] = {
        {8, 1, 1},
        {6, 3, 3},
        {21, 14, 7},
        {14, 21, 7},
        {9, 0, 9},
        {0, 9, 9},
        {0, 0, 0},
        // negative arguments: the last nonzero remainder, signed like its dividend
        {4, -6, -2},
        {-4, 6, 2},
        {-6, -4, -2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gcd(c.a, c.b), c.expected) << "gcd(" << c.a << ", " << c.b << ")";
}

TEST(Gcd, AgreesWithStdGcdForNonNegativeArguments) {
    for (int a = 0; a <= 300; ++a)
        for (int b = 0; b <= 300; ++b)
            ASSERT_EQ(gcd(a, b), std::gcd(a, b)) << "gcd(" << a << ", " << b << ")";
}

TEST(Generator, SmallBounds) {
    const Fields t5{3, 4, 5}, t13{5, 12, 13}, t17{15, 8, 17};
    struct Case {
        int first_bound, last_bound;
        std::vector<Fields> expected;
    };
    const Case cases[] = {
        {0, 5, {}},
        {6, 13, {t5}},  // a hypotenuse equal to the bound is left out
        {14, 17, {t5, t13}},
        {18, 18, {t5, t17, t13}},  // n = 1 first, so 17 before 13
    };
    for (const Case& c : cases)
        for (int bound = c.first_bound; bound <= c.last_bound; ++bound)
            EXPECT_EQ(produce(bound), c.expected) << "bound " << bound;
}

TEST(Generator, Bound1000) {
    const std::vector<Fields> produced = produce(1000);
    ASSERT_EQ(produced.size(), 158u);
    const std::pair<int, Fields> known[] = {
        {1, {3, 4, 5}},        {2, {15, 8, 17}},       {3, {35, 12, 37}},     {4, {63, 16, 65}},
        {5, {99, 20, 101}},    {16, {5, 12, 13}},      {31, {7, 24, 25}},  // n = 2 and n = 3 begin
        {156, {41, 840, 841}}, {157, {129, 920, 929}}, {158, {43, 924, 925}},
    };
    for (const auto& [index, triple] : known)
        EXPECT_EQ(produced[index - 1], triple) << "index " << index;

    // Runs of equal c - a = 2n², in production order.
    std::vector<int> n_values, counts;
    for (const Fields& t : produced) {
        const int twice_n_squared = t[2] - t[0];
        if (n_values.empty() || 2 * n_values.back() * n_values.back() != twice_n_squared) {
            int n = 1;
            while (2 * n * n < twice_n_squared) ++n;
            n_values.push_back(n);
            counts.push_back(0);
        }
        ++counts.back();
    }
    std::vector<int> one_to_21(21);
    std::iota(one_to_21.begin(), one_to_21.end(), 1);
    EXPECT_EQ(n_values, one_to_21);
    EXPECT_EQ(counts, (std::vector<int>{15, 15, 9, 14, 10, 9, 10, 11, 7, 8, 8,
                                        6,  7,  6, 3,  6,  5, 3,  3,  2, 1}));
}

TEST(Generator, Bound10000) {
    const std::vector<Fields> produced = produce(10000);
    ASSERT_EQ(produced.size(), 1593u);
    EXPECT_EQ(produced[1591], (Fields{139, 9660, 9661}));
    EXPECT_EQ(produced[1592], (Fields{141, 9940, 9941}));
    int largest = 0;
    for (const Fields& t : produced) largest = std::max(largest, t[2]);
    EXPECT_EQ(largest, 9997);
}

// Every primitive triple below the bound, each once, nothing else, and in order of n then m.
TEST(Generator, MatchesDirectSearchForEveryBound) {
    constexpr int largest_bound = 3000;
    const std::vector<reference::Found> all = reference::primitive_triples(largest_bound);
    for (int bound = 0; bound <= largest_bound; ++bound) {
        std::vector<Fields> expected;
        for (const reference::Found& t : all)
            if (t.hypotenuse < bound) expected.push_back(fields(t));
        ASSERT_EQ(produce(bound), expected) << "bound " << bound;
    }
}

// Larger bounds than the direct search reaches, against Berggren's tree; the tree itself
// against the direct search where both run.
TEST(Generator, MatchesBerggrensTreeAtLargeBounds) {
    {
        const std::vector<reference::Found> tree = reference::primitive_triples_from_tree(3000);
        const std::vector<reference::Found> direct = reference::primitive_triples(3000);
        std::vector<Fields> a, b;
        for (const auto& t : tree) a.push_back(fields(t));
        for (const auto& t : direct) b.push_back(fields(t));
        ASSERT_EQ(a, b);
    }
    for (int bound : {100000, 3000000}) {
        std::vector<Fields> expected;
        for (const reference::Found& t : reference::primitive_triples_from_tree(bound))
            expected.push_back(fields(t));
        ASSERT_EQ(produce(bound), expected) << "bound " << bound;
    }
}

// At the largest bound the last m tested for n = 1 has m² above the int range, and n = 32767
// gives the largest fields of all; no field or loop test may overflow (the sanitizer build
// checks that).
TEST(Generator, LargestBoundAtItsEdges) {
    struct Case {
        int n;
        int produced;
        Fields last;
    };
    const Case cases[] = {
        {1, 23170, {2147395599, 92680, 2147395601}},  // m = 2, 4, ..., 46340: 46340² + 1 < 2^31 - 1
        {32767, 1, {65535, 2147418112, 2147418113}},  // m = 32768 only: the last n of all
        {32768, 0, {}},                               // 32769² + 32768² is above the bound
    };
    for (const Case& c : cases) {
        std::vector<Fields> produced;
        auto keep = [&](int index, Triple t) {
            EXPECT_EQ(index, 10 + int(produced.size()) + 1);
            produced.push_back(fields(t));
        };
        EXPECT_EQ(detail::primitive_triples_of(c.n, max_triple_bound, 10, keep), 10 + c.produced)
            << "n " << c.n;
        ASSERT_EQ(int(produced.size()), c.produced) << "n " << c.n;
        if (c.produced > 0) {
            EXPECT_EQ(produced.back(), c.last) << "n " << c.n;
        }
        for (const Fields& t : produced)
            EXPECT_EQ(static_cast<long long>(t[0]) * t[0] + static_cast<long long>(t[1]) * t[1],
                      static_cast<long long>(t[2]) * t[2]);
    }
    EXPECT_EQ(max_triple_bound, 2147483647);
}

}  // namespace

namespace {

// The count without listing against the generator's own number of triples.
TEST(TripleCount, MatchesTheGeneratorAtEveryBoundUpTo3000AndAroundPowersOfTen) {
    std::vector<long long> bounds;
    for (long long b = 0; b <= 3000; ++b) bounds.push_back(b);
    for (long long power = 10000; power <= 100000000; power *= 10)
        for (long long b : {power - 1, power, power + 1}) bounds.push_back(b);
    for (long long b : bounds) {
        const int produced = enumerate_primitive_triples(static_cast<int>(b), [](int, Triple) {});
        ASSERT_EQ(count_primitive_triples(b), produced) << "bound " << b;
    }
}

TEST(TripleCount, KnownValues) {
    struct Case {
        long long bound, count;
    };
    const Case cases[] = {
        {5, 0},
        {6, 1},
        {26, 4},                        // (3, 4, 5); then 5, 13, 17, 25 below 26
        {1000000000, 159154994},        // listing, Möbius sum
        {2147483647, 341782565},        // the listing's largest bound
        {10000000000, 1591549475},      // the listers' own loops without printing
        {1000000000000, 159154943063},  // two Möbius sums written apart
        {10000000000000, 1591549430580},
        {100000000000000, 15915494309496},  // a plain Möbius sum and a slow count written apart
        {1000000000000000, 159154943089963},
        {10000000000000000, 1591549430916326},  // a plain Möbius sum and a threaded one
    };
    for (const Case& c : cases)
        EXPECT_EQ(count_primitive_triples(c.bound), c.count) << "bound " << c.bound;
}

}  // namespace

namespace {

// Independent of the count's own code: the triples below each bound up to `largest` by listing
// every pair m > n >= 1 with std::gcd, as counts[b] for b = 0 .. largest.
std::vector<long long> listed_counts(int largest) {
    std::vector<long long> at(static_cast<std::size_t>(largest) + 1, 0);
    for (int n = 1; 2 * n * n < largest; ++n)
        for (int m = n + 1; m * m + n * n < largest; m += 2)
            if (std::gcd(m, n) == 1) ++at[static_cast<std::size_t>(m * m + n * n) + 1];
    for (std::size_t b = 1; b < at.size(); ++b) at[b] += at[b - 1];  // hypotenuse < b
    return at;
}

// A plain Möbius sum with a row loop for each disc and trial division for mu.
long long row_loop_count(long long bound) {
    if (bound <= 5) return 0;
    const long long limit = bound - 1;
    const auto root = [](long long v) {
        long long r = static_cast<long long>(std::sqrt(static_cast<double>(v)));
        while (r * r > v) --r;
        while ((r + 1) * (r + 1) <= v) ++r;
        return r;
    };
    long long total = 0;
    for (long long d = 1; 5 * d * d <= limit; d += 2) {
        int mu = 1;
        long long rest = d;
        for (long long p = 3; p * p <= rest && mu != 0; p += 2) {
            if (rest % p != 0) continue;
            rest /= p;
            mu = rest % p == 0 ? 0 : -mu;
        }
        if (mu == 0) continue;
        if (rest > 1) mu = -mu;
        const long long v = limit / (d * d);
        long long pairs = 0;
        for (long long n = 1; 2 * n * n + 2 * n + 1 <= v; ++n)
            pairs += (root(v - n * n) - n + 1) / 2;
        total += mu * pairs;
    }
    return total;
}

constexpr int several_threads = 4;

TEST(TripleCount, MatchesAListingAtEveryBoundUpTo3000OnOneAndSeveralThreads) {
    const std::vector<long long> listed = listed_counts(3000);
    for (int threads : {1, several_threads})
        for (long long b = 0; b <= 3000; ++b)
            ASSERT_EQ(detail::count_primitive_triples(b, threads, detail::choose_split(b)),
                      listed[static_cast<std::size_t>(b)])
                << "bound " << b << ", " << threads << " threads";
}

TEST(TripleCount, KnownValuesOnOneAndSeveralThreads) {
    struct Case {
        long long bound, count;
    };
    const Case cases[] = {
        {1000000, 159139},
        {10000000, 1591579},
        {100000000, 15915492},
        {1000000000, 159154994},
        {2147483647, 341782565},
        {10000000000, 1591549475},
        {1000000000000, 159154943063},
        {10000000000000, 1591549430580},
        {100000000000000, 15915494309496},
        {1000000000000000, 159154943089963},
        {10000000000000000, 1591549430916326},
        {1000000000000000000, 159154943091887752},  // max_counted_bound
    };
    for (int threads : {1, several_threads})
        for (const Case& c : cases)
            EXPECT_EQ(
                detail::count_primitive_triples(c.bound, threads, detail::choose_split(c.bound)),
                c.count)
                << "bound " << c.bound << ", " << threads << " threads";
}

// Each way of dividing the odd d between the hull walk, the histogram and the sum of mu (and,
// for that sum, between the sieve and the identity) gives the same count: the edges of every
// range, against the row loops.
TEST(TripleCount, EverySplitOfTheRangesGivesTheSameCount) {
    struct Case {
        long long bound;
        detail::CountSplit split;
    };
    const Case cases[] = {
        {1000000, {1, 1, 1, 1}},                // one disc by the hull, all else by the sum of mu
        {1000000, {1, 1, 3, 1}},                // the histogram for d = 3 alone
        {1000000, {1, 1, 447, 1}},              // every d through the histogram
        {1000000, {447, 447, 447, 1}},          // every d by the hull
        {1000000, {5, 5, 9, 1000000}},          // the identity for every M below the table
        {123456789, {31, 31, 601, 1}},          // the sieve for every M
        {123456789, {31, 31, 601, 7}},          // the sieve from k = 7, the identity below
        {123456789, {101, 101, 101, 30}},       // no histogram beyond the hull
        {987654321, {1, 1, 1999, 200}},         // a large histogram, every d but 1
        {2000000001, {15, 15, 35, 1000}},       // a wide range for the sum of mu
        {1000000, {1, 447, 447, 1}},            // every d but 1 by columns
        {1000000, {1, 3, 447, 1}},              // the columns for d = 3 alone, one lane of eight
        {123456789, {1, 61, 601, 7}},           // columns between the hull and the histogram
        {987654321, {5, 1999, 1999, 200}},      // columns for the rest, lanes of unequal length
        {2000000001, {1, 19999, 19999, 1000}},  // thousands of column discs, and the last few
    };
    for (const Case& c : cases) {
        const long long expected = row_loop_count(c.bound);
        for (int threads : {1, several_threads})
            EXPECT_EQ(detail::count_primitive_triples(c.bound, threads, c.split), expected)
                << "bound " << c.bound << ", split " << c.split.hull_end << ' '
                << c.split.column_end << ' ' << c.split.table_end << ' ' << c.split.sieved_from
                << ", " << threads << " threads";
    }
}

// The hull walk's f(v) alone, against the pairs counted row by row: m > n >= 1, m - n odd,
// m² + n² <= v. Around the values where the walk's start and end move (v, v - 1, 2v, 2v - 1
// squares) and every small v by the rows here; beyond 10^12 by a row count in C with exact
// roots (__int128), run once.
TEST(HullWalk, CountsTheOctantsPairs) {
    const auto rows = [](unsigned long long v) {
        unsigned long long total = 0;
        for (unsigned long long n = 1; 2 * n * n + 2 * n + 1 <= v; ++n) {
            unsigned long long m =
                static_cast<unsigned long long>(std::sqrt(static_cast<double>(v - n * n)));
            while (m * m > v - n * n) --m;
            while ((m + 1) * (m + 1) <= v - n * n) ++m;
            total += (m - n + 1) / 2;  // m = n + 1, n + 3, ... up to the root
        }
        return total;
    };
    std::vector<unsigned long long> near;
    for (unsigned long long v = 0; v <= 3000; ++v) near.push_back(v);
    for (unsigned long long k = 3; k <= 1000000; k = k * 7 / 2 + 1)
        for (unsigned long long square : {k * k, (k + 1) * (k + 1)})
            for (unsigned long long v : {square - 1, square, square + 1, square / 2, square / 2 + 1,
                                         (square + 1) / 2, (square - 1) / 2})
                near.push_back(v);
    for (unsigned long long v : near) ASSERT_EQ(detail::hull_pairs(v), rows(v)) << "v " << v;

    struct Case {
        unsigned long long v, pairs;
    };
    const Case cases[] = {
        {10000000000001, 1963494618029},
        {50000010000001, 9817477237498},  // 2v - 1 = (10^7 + 1)²
        {100000000000000, 19634951584375},
        {100000000000001, 19634951584383},    // v - 1 = (10^7)²
        {5000000000000000, 981747686569401},  // 2v = 10^16
        {9999999999999999, 1963495383492832},
        {10000000000000000, 1963495383492832},
        {10000000200000000, 1963495422761490},
        {10000000200000001, 1963495422761494},  // (10^8 + 1)²
        {499999999999999999, 98174770247911608},
        {500000000000000000, 98174770247911608},  // 2v = 10^18
        {999999998000000000, 196349540206644383},
        {999999998000000001, 196349540206644384},  // (10^9 - 1)²
        {999999998000000002, 196349540206644384},
        {999999998058150360, 196349540218068827},
        {999999998058150361, 196349540218068829},  // 2v - 1 = 1414213561²
        {999999999999999999, 196349540599358555},  // the count's largest disc
        {1000000000000000000, 196349540599358555},
        {1152921504606846975, 226375607796467415},
        {1152921504606846976, 226375607796467415},  // 2^60
    };
    for (const Case& c : cases) EXPECT_EQ(detail::hull_pairs(c.v), c.pairs) << "v " << c.v;
}

// Splits that send the count down its rarer paths, against the known values:
// - near limit^(1/3) the d share the histogram's bins and are taken bin by bin: at 10^16 with
//   the columns up to 50 001 the histogram has 31 segments, which four threads take one by one,
//   so that a piece starts within those bins (53 860 .. 13 465, segments 1 and 0);
// - the columns take discs up to 2^44 only: in a column range from d = 3, the discs of d = 3, 5
//   and 7 below 10^15 (about 1.1·10^14, 4·10^13 and 2·10^13) go to the hull from there.
TEST(TripleCount, SplitsThatTakeTheRarerPaths) {
    struct Case {
        long long bound;
        detail::CountSplit split;
        long long count;
    };
    const Case cases[] = {
        {10000000000000000, {67, 50001, 430887, 400}, 1591549430916326},
        {1000000000000000, {1, 4001, 199999, 250}, 159154943089963},
    };
    for (const Case& c : cases)
        for (int threads : {1, several_threads})
            EXPECT_EQ(detail::count_primitive_triples(c.bound, threads, c.split), c.count)
                << "bound " << c.bound << ", " << threads << " threads";
}

}  // namespace
