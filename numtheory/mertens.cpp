#include "mertens.h"

#include <algorithm>
#include <cstring>

namespace mertens {

namespace {

using u32 = std::uint32_t;
// Sixteen bytes, which the compiler gives to one vector register (on x86-64 plain SSE2).
typedef signed char Bytes __attribute__((vector_size(16)));

// Odd numbers a segment, one byte each, so that a segment stays in a first-level cache.
constexpr u64 segment = u64{1} << 15;
// A square's byte: negative whatever weights are added to it (they sum to less than 128).
constexpr int square_mark = -128;

int bit_width(u64 v) {
    int width = 0;
    for (; v != 0; v >>= 1) ++width;
    return width;
}

// What an odd prime p adds to each of its multiples: 2·floor(log2 p) + 1, odd so that the sum's
// lowest bit tells the parity of the number of primes.
int weight(u32 p) { return 2 * (32 - __builtin_clz(p)) - 1; }

// The most distinct odd primes an odd number up to v can have.
int most_odd_primes(u64 v) {
    int count = 0;
    u64 product = 1;
    for (const u64 p : {3, 5, 7, 11, 13, 17, 19, 23, 29, 31}) {
        product *= p;
        if (product > v) break;
        ++count;
    }
    return count;
}

// The bytes a segment starts from, copied rather than sieved: the odd number 2t + 1 has
// at[t mod 45045] for the weights of those of 3, 5, 7, 11 and 13 that divide it, square_mark
// added where 9 divides it, to that more[t mod 7429] for 17, 19 and 23, and most[t mod 33263]
// for 29, 31 and 37. The tables run on one segment past their periods.
struct SmallPrimes {
    static constexpr u32 largest = 37, period = 9 * 5 * 7 * 11 * 13, more_period = 17 * 19 * 23,
                         most_period = 29 * 31 * 37;
    std::vector<signed char> at, more, most;
    SmallPrimes() : at(period + segment), more(more_period + segment), most(most_period + segment) {
        for (u32 t = 4; t < at.size(); t += 9) at[t] = square_mark;  // 2t + 1 = 9, 27, ...
        const auto add = [](std::vector<signed char>& to, u32 p) {
            for (u32 t = (p - 1) / 2; t < to.size(); t += p)  // 2t + 1 = p, 3p, ...
                to[t] = static_cast<signed char>(to[t] + weight(p));
        };
        for (const u32 p : {3, 5, 7, 11, 13}) add(at, p);
        for (const u32 p : {17, 19, 23}) add(more, p);
        for (const u32 p : {29, 31, 37}) add(most, p);
    }
};

// mu of the odd numbers of one segment after another, in bytes. Each odd prime p with p² up to
// the segment's last number adds its weight w(p) = 2·floor(log2 p) + 1 to its odd multiples (those
// up to 37 copied at once), and the odd multiples of p² are marked apart. For a squarefree n,
// let S be the product of the t primes added in, A the sum of their floor(log2 p), so the byte is
// 2A + t, and r = n / S: r has no prime factor q with q² <= n, so it is 1 or one prime above
// the root, and mu(n) = (-1)^t if r = 1, else -(-1)^t. Which of the two the byte tells, in
// integers, with bw(v) the bit width of v (2^(bw(v) - 1) <= v < 2^bw(v)) and omega(v) the most
// distinct odd primes of an odd number up to v, for a segment of the odd n = lo ... hi < 2^32:
// - r = 1: each p < 2^(floor(log2 p) + 1), so 2^(bw(n) - 1) <= n = S < 2^(A + t), bw(n) <= A + t,
//   and the byte 2A + t >= 2 bw(n) - t >= 2 bw(lo) - omega(hi).
// - r > 1: r >= c = isqrt(hi) + 1 (a prime r with r² <= hi is sieved), so 2^A <= S <= hi / c,
//   S <= floor(hi / c) = q, A <= bw(q) - 1 and t <= omega(q): the byte is at most
//   T = 2 (bw(q) - 1) + omega(q).
// So r = 1 exactly where the byte is above T, if T < 2 bw(lo) - omega(hi). That holds in every
// segment after the first, where lo >= 2·segment + 1 = 2^16 + 1 and hi < 2 lo: with b = bw(hi)
// (17 <= b <= 32) and h = ceil(b / 2), bw(lo) >= b - 1 and q < sqrt(hi) < 2^h; then T <= 2h - 2 +
// omega(2^h) <= b - 1 + omega(2^h) and 2 bw(lo) - omega(hi) >= 2b - 2 - omega(2^b), and the first
// is below the second as 1 + omega(2^h) + omega(2^b) <= 1 + 5 + 9 < 17 <= b (3·5·7·11·13 <= 2^16
// < 3·5·…·17, 3·5·…·29 <= 2^32 < 3·5·…·31). The first segment takes every prime up to its last
// number (found in it as it goes: those no smaller prime has added to), so r = 1 throughout. The
// bytes stay within -128 + 71 ... 71 (2A <= 62, t <= 9).
class MobiusSieve {
public:
    explicit MobiusSieve(const std::vector<u32>& primes) : primes_(primes) {}

    // The bytes from first (odd) on: count <= segment of them, mu holding a multiple of 16 at
    // least as large; the segments come in order from 1.
    void run(u64 first, u64 count, const SmallPrimes& small, signed char* mu) {
        const u64 padded = (count + 15) / 16 * 16;
        const u64 base = (first - 1) / 2, last = first + 2 * (count - 1);
        const signed char* const at = small.at.data() + base % SmallPrimes::period;
        const signed char* const more = small.more.data() + base % SmallPrimes::more_period;
        const signed char* const most = small.most.data() + base % SmallPrimes::most_period;
        for (u64 i = 0; i < padded; i += 16) {
            Bytes a, b, c;
            std::memcpy(&a, at + i, sizeof a);
            std::memcpy(&b, more + i, sizeof b);
            std::memcpy(&c, most + i, sizeof c);
            a += b + c;
            std::memcpy(mu + i, &a, sizeof a);
        }
        while (next_.size() < primes_.size() &&
               u64{primes_[next_.size()]} * primes_[next_.size()] <= last) {
            const u64 p = primes_[next_.size()], square = p * p;
            // The first odd multiples of p (in the first segment, beyond it) and of p².
            const u64 from = first == 1 ? first + 2 * count : first;
            u64 multiple = (from + p - 1) / p * p,
                square_multiple = (first + square - 1) / square * square;
            if (multiple % 2 == 0) multiple += p;
            if (square_multiple % 2 == 0) square_multiple += square;
            next_.push_back({(multiple - 1) / 2, (square_multiple - 1) / 2});
        }
        int threshold = -1;
        if (first == 1) {
            for (u64 t = SmallPrimes::largest / 2 + 1; t < count; ++t) {
                if (mu[t] != 0) continue;
                const signed char w = static_cast<signed char>(weight(static_cast<u32>(2 * t + 1)));
                for (u64 i = t; i < count; i += 2 * t + 1)
                    mu[i] = static_cast<signed char>(mu[i] + w);
            }
        } else {
            const u64 q = last / (isqrt(last) + 1);
            threshold = 2 * (bit_width(q) - 1) + most_odd_primes(q);
            for (std::size_t j = 0; j < next_.size(); ++j) {
                const u32 p = primes_[j];
                if (p <= SmallPrimes::largest) continue;
                const signed char w = static_cast<signed char>(weight(p));
                u64 i = next_[j].multiple - base;
                // Four apart at a time, so that the steps of i do not hold the additions up.
                for (; i + 3 * p < count; i += 4 * p) {
                    mu[i] = static_cast<signed char>(mu[i] + w);
                    mu[i + p] = static_cast<signed char>(mu[i + p] + w);
                    mu[i + 2 * p] = static_cast<signed char>(mu[i + 2 * p] + w);
                    mu[i + 3 * p] = static_cast<signed char>(mu[i + 3 * p] + w);
                }
                for (; i < count; i += p) mu[i] = static_cast<signed char>(mu[i] + w);
                next_[j].multiple = base + i;
            }
        }
        for (std::size_t j = 0; j < next_.size(); ++j) {
            const u64 p = primes_[j];
            if (p == 3) continue;
            u64 i = next_[j].square - base;
            for (; i < count; i += p * p) mu[i] = square_mark;
            next_[j].square = base + i;
        }
        // mu from the byte a, sixteen at a time without branches, whose outcomes are a coin
        // toss: (-1)^t is 1 - 2 (a & 1), turned where a <= threshold (lanes of a comparison
        // are -1 where it holds), 0 where a < 0.
        const Bytes above = Bytes{} + static_cast<signed char>(threshold), one = Bytes{} + 1;
        for (u64 i = 0; i < padded; i += 16) {
            Bytes a;
            std::memcpy(&a, mu + i, sizeof a);
            const Bytes turned = ~(a > above);
            const Bytes m = (((one - (a & one) - (a & one)) ^ turned) - turned) & ~(a < 0);
            std::memcpy(mu + i, &m, sizeof m);
        }
    }

private:
    struct Next {
        u64 multiple, square;  // the index (n - 1) / 2 of the next odd multiple of p, of p²
    };
    const std::vector<u32>& primes_;
    std::vector<Next> next_;  // for the primes so far taken in
};

// The sum of mu[from .. to - 1], sixteen lanes at a time (each lane's sum of at most 127 bytes
// stays a byte).
int sum_of(const signed char* mu, u64 from, u64 to) {
    int sum = 0;
    u64 i = from;
    while (to - i >= 16) {
        const u64 blocks = std::min<u64>((to - i) / 16, 127);
        Bytes lanes = {};
        for (u64 b = 0; b < blocks; ++b, i += 16) {
            Bytes v;
            std::memcpy(&v, mu + i, sizeof v);
            lanes += v;
        }
        for (int l = 0; l < 16; ++l) sum += lanes[l];
    }
    for (; i < to; ++i) sum += mu[i];
    return sum;
}

// floor(x / d) for x below 2^64 / d, from m = ceil(2^64 / d): x m / 2^64 = x / d + x e / (d 2^64)
// with e = m d - 2^64 in [0, d), and x e / (d 2^64) < x / 2^64 < 1 / d, no more than x / d lacks
// of the next integer.
__extension__ typedef unsigned __int128 uint128;
u64 reciprocal_of(u64 d) { return ~u64{0} / d + 1; }  // d >= 2
u64 divide(u64 x, u64 reciprocal) { return static_cast<u64>((uint128{x} * reciprocal) >> 64); }

// at_root for k = 4j + 1 < below by the identity M(x) = 1 - sum of M(x / q) over odd q >= 3, k
// falling so that every k q² is known (q² is 1 mod 8, so k q² is again 1 mod 4); x < 2^32. The q
// with x / q <= s = sqrt(x) are taken by quotient: the sum over quot <= s of M(quot) times the
// number of odd q with x / q = quot, h(x / quot) - h(x / (quot + 1)) with h(y) = (y + 1) / 2 the
// odd numbers up to y, is by parts the sum of mu(quot) h(x / quot) over odd quot <= s less M(s) h(x
// / (s + 1)), since M(quot) - M(quot - 1) is mu(quot) for odd quot and 0 for even: only odd
// squarefree quot are visited, each h(x / quot) = (x + quot) / (2 quot). Every division is a
// multiplication by a reciprocal.
void fill_by_identity(MertensValues& values, u64 limit, u64 k_table, u64 below) {
    const u64 largest_group = isqrt(isqrt(limit)) + 2;
    std::vector<u64> reciprocal(largest_group + 1);
    for (u64 q = 3; q <= largest_group; q += 2) reciprocal[q] = reciprocal_of(q);
    // The odd quot with mu(quot) = 1 and -1, rising, and the reciprocals of 2 quot.
    std::vector<u32> quot[2];
    std::vector<u64> half[2];
    for (u64 q = 1; q <= largest_group && q <= 2 * values.mertens.size() - 1; q += 2) {
        const int mu = values.mu(q);
        if (mu == 0) continue;
        quot[mu < 0].push_back(static_cast<u32>(q));
        half[mu < 0].push_back(reciprocal_of(2 * q));
    }
    for (u64 j = (below + 2) / 4; j-- > 0;) {
        const u64 k = 4 * j + 1;
        const u64 x = isqrt(limit / k);
        const u64 s = isqrt(x);
        const u64 single = x / (s + 1);  // q <= single one by one; beyond, x / q <= s
        std::int64_t sum = 0;
        u64 q = 3;
        for (; q <= single && k * q * q < k_table; q += 2) sum += values.at_root[k * q * q / 4];
        for (; q <= single; q += 2) sum += values.of(divide(x, reciprocal[q]));
        sum -= std::int64_t{values.of(s)} * static_cast<std::int64_t>((single + 1) / 2);
        for (int sign = 0; sign < 2; ++sign) {
            const std::size_t n = static_cast<std::size_t>(
                std::upper_bound(quot[sign].begin(), quot[sign].end(), s) - quot[sign].begin());
            u64 part = 0;
            for (std::size_t j = 0; j < n; ++j) part += divide(x + quot[sign][j], half[sign][j]);
            sum += sign == 0 ? static_cast<std::int64_t>(part) : -static_cast<std::int64_t>(part);
        }
        values.at_root[j] = static_cast<std::int32_t>(1 - sum);
    }
}

}  // namespace

MertensValues mertens_values(u64 limit, u64 table_end, u64 k_table, u64 sieved_from) {
    MertensValues values;
    const u64 largest = std::max(isqrt(limit / sieved_from), table_end);
    std::vector<u32> primes;
    {
        const u64 root = isqrt(largest);
        std::vector<bool> composite(root + 1);
        for (u64 p = 3; p <= root; p += 2) {
            if (composite[p]) continue;
            primes.push_back(static_cast<u32>(p));
            for (u64 q = p * p; q <= root; q += 2 * p) composite[q] = true;
        }
    }
    values.mertens.resize((table_end + 1) / 2);
    values.at_root.resize((k_table + 2) / 4);  // the k = 4j + 1 < k_table
    std::vector<signed char> mu(segment);
    const SmallPrimes small;
    MobiusSieve sieve(primes);
    std::int64_t running = 0;
    // The k = 4j + 1 from sieved_from on, falling, each with its root (0 after the last).
    u64 j = values.at_root.size();
    const auto next_root = [&] {
        if (j == 0 || 4 * (j - 1) + 1 < sieved_from) return u64{0};
        --j;
        return isqrt(limit / (4 * j + 1));
    };
    u64 root = next_root();
    for (u64 first = 1; first <= largest; first += 2 * segment) {
        const u64 count = std::min(segment, (largest - first) / 2 + 1);
        sieve.run(first, count, small, mu.data());
        u64 i = 0;
        for (; i < count && first + 2 * i <= table_end; ++i) {
            running += mu[i];
            values.mertens[(first - 1) / 2 + i] = static_cast<std::int32_t>(running);
        }
        const u64 end = first + 2 * count;
        for (; root != 0; root = next_root()) {
            const u64 d = (root - 1) | 1;  // the largest odd d <= root
            if (d >= end) break;
            if (d <= table_end) {
                values.at_root[j] = values.of(d);
            } else {
                const u64 stop = (d - first) / 2 + 1;
                running += sum_of(mu.data(), i, stop);
                i = stop;
                values.at_root[j] = static_cast<std::int32_t>(running);
            }
        }
        running += sum_of(mu.data(), i, count);
    }
    fill_by_identity(values, limit, k_table, std::min(sieved_from, k_table));
    return values;
}

}  // namespace mertens
