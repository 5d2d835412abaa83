#include "mertens.h"

#include <algorithm>
#include <cstring>

namespace mertens {

namespace {

using u32 = std::uint32_t;
// Four lanes, which the compiler gives to one vector register (on x86-64 plain SSE2).
typedef std::int32_t Quad __attribute__((vector_size(16)));

// The primes whose products a sieve copies rather than multiplies in: the odd number 2t + 1 has
// at[t mod 15015] for its product of -p over the p of 3, 5, 7, 11 and 13 that divide it.
struct SmallPrimes {
    static constexpr u32 largest = 13, period = 3 * 5 * 7 * 11 * 13;
    std::vector<std::int32_t> at;
    SmallPrimes() : at(period, 1) {
        for (const std::int32_t p : {3, 5, 7, 11, 13})
            for (u32 t = (p - 1) / 2; t < period; t += p) at[t] *= -p;  // 2t + 1 = p, 3p, ...
    }
};

// mu of the odd numbers first, first + 2, ... (count of them, first odd; mu holds them and up to
// three more after): each odd prime p up to the root of the last multiplies its odd multiples by
// -p (those up to 13 copied at once) and sets those of p² to 0; a product short of the number
// means one prime more, above the root (a prime multiplied in beyond the root changes nothing:
// the product is still short only by that one prime). Every product and number is below 2^31.
void sieve_mobius(u64 first, u64 count, const std::vector<u32>& primes, const SmallPrimes& small,
                  std::vector<std::int32_t>& mu) {
    const u64 padded = (count + 3) / 4 * 4;
    mu.resize(padded);
    const u64 end = first + 2 * count;
    std::int32_t* const value = mu.data();
    for (u64 i = 0, at = (first - 1) / 2 % SmallPrimes::period; i < padded; at = 0) {
        const u64 n = std::min(padded - i, SmallPrimes::period - at);
        std::memcpy(value + i, small.at.data() + at, n * sizeof *value);
        i += n;
    }
    for (const u32 p : primes) {
        const u64 square = u64{p} * p;
        if (square >= end) break;
        u64 multiple = (first + p - 1) / p * p;
        if (multiple % 2 == 0) multiple += p;
        const std::int32_t minus_p = -static_cast<std::int32_t>(p);
        if (p > SmallPrimes::largest)
            for (u64 i = (multiple - first) / 2; i < count; i += p) value[i] *= minus_p;
        multiple = (first + square - 1) / square * square;
        if (multiple % 2 == 0) multiple += square;
        for (u64 i = (multiple - first) / 2; i < count; i += square) value[i] = 0;
    }
    // Four at a time and without branches, whose outcomes are a coin toss: mu is the sign of the
    // product (lanes of a comparison are -1 where it holds), turned where the product is short.
    const Quad step = {0, 2, 4, 6};
    for (u64 i = 0; i < padded; i += 4) {
        Quad v;
        std::memcpy(&v, value + i, sizeof v);
        const Quad d = static_cast<std::int32_t>(first + 2 * i) + step;
        const Quad sign = (v < 0) - (v > 0);
        const Quad turned = ~((v == d) | (v == -d));
        const Quad m = (sign ^ turned) - turned;
        std::memcpy(value + i, &m, sizeof m);
    }
}

// The sum of mu[from .. to - 1], four lanes at a time.
int sum_of(const std::vector<std::int32_t>& mu, u64 from, u64 to) {
    Quad lanes = {0, 0, 0, 0};
    u64 i = from;
    for (; i + 4 <= to; i += 4) {
        Quad v;
        std::memcpy(&v, mu.data() + i, sizeof v);
        lanes += v;
    }
    int sum = lanes[0] + lanes[1] + lanes[2] + lanes[3];
    for (; i < to; ++i) sum += mu[i];
    return sum;
}

// at_root[k] for 1 <= k < below by the identity M(x) = 1 - sum of M(x / q) over odd q >= 3, k
// falling so that every k q² is known; x < 2^32. The q with x / q <= s = sqrt(x) are taken by
// quotient: the sum over quot <= s of M(quot) times the number of odd q with x / q = quot,
// h(x / quot) - h(x / (quot + 1)) with h(y) = (y + 1) / 2 the odd numbers up to y, is by parts
// the sum of mu(quot) h(x / quot) over odd quot <= s less M(s) h(x / (s + 1)), since M(quot) -
// M(quot - 1) is mu(quot) for odd quot and 0 for even: only odd squarefree quot are visited.
void fill_by_identity(MertensValues& values, u64 limit, u64 k_table, u64 below) {
    const u64 largest_group = isqrt(isqrt(limit)) + 2;
    std::vector<double> reciprocal(largest_group + 1);
    for (u64 q = 1; q <= largest_group; ++q) reciprocal[q] = 1.0 / static_cast<double>(q);
    struct Quotient {
        u32 q;
        std::int32_t mu;
    };
    std::vector<Quotient> squarefree;  // the odd quot with mu(quot) != 0, rising
    for (u64 q = 1; q <= largest_group && q <= 2 * values.mertens.size() - 1; q += 2)
        if (values.mu(q) != 0) squarefree.push_back({static_cast<u32>(q), values.mu(q)});
    for (u64 k = below - 1; k >= 1; --k) {
        const u32 x = static_cast<u32>(isqrt(limit / k));
        const u32 s = static_cast<u32>(isqrt(x));
        const u32 single = x / (s + 1);  // q <= single one by one; beyond, x / q <= s
        const double xd = x;
        const auto quotient = [&](u32 q) {  // x / q, the double's made exact
            u32 r = static_cast<u32>(xd * reciprocal[q]);
            if (u64{r} * q > x)
                --r;
            else if (u64{r + 1} * q <= x)
                ++r;
            return r;
        };
        std::int64_t sum = 0;
        for (u32 q = 3; q <= single; q += 2) {
            const u64 kq = k * q * q;
            sum += kq < k_table ? values.at_root[kq] : values.of(quotient(q));
        }
        sum -= std::int64_t{values.of(s)} * ((single + 1) / 2);  // single = x / (s + 1)
        for (const Quotient& quot : squarefree) {
            if (quot.q > s) break;
            sum += quot.mu * static_cast<std::int64_t>((quotient(quot.q) + 1) / 2);
        }
        values.at_root[k] = static_cast<std::int32_t>(1 - sum);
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
    values.at_root.resize(k_table);
    constexpr u64 segment = u64{1} << 17;
    std::vector<std::int32_t> mu;
    const SmallPrimes small;
    std::int64_t running = 0;
    u64 k = k_table - 1;  // the next k (falling) to take from the sieve, while k >= sieved_from
    u64 root = k >= sieved_from ? isqrt(limit / k) : 0;
    for (u64 first = 1; first <= largest; first += 2 * segment) {
        const u64 count = std::min(segment, (largest - first) / 2 + 1);
        sieve_mobius(first, count, primes, small, mu);
        u64 i = 0;
        for (; i < count && first + 2 * i <= table_end; ++i) {
            running += mu[i];
            values.mertens[(first - 1) / 2 + i] = static_cast<std::int32_t>(running);
        }
        const u64 end = first + 2 * count;
        while (k >= sieved_from) {
            const u64 d = (root - 1) | 1;  // the largest odd d <= root
            if (d >= end) break;
            if (d <= table_end) {
                values.at_root[k] = values.of(d);
            } else {
                const u64 stop = (d - first) / 2 + 1;
                running += sum_of(mu, i, stop);
                i = stop;
                values.at_root[k] = static_cast<std::int32_t>(running);
            }
            --k;
            root = k >= sieved_from ? isqrt(limit / k) : 0;
        }
        running += sum_of(mu, i, count);
    }
    fill_by_identity(values, limit, k_table, std::min(sieved_from, k_table));
    return values;
}

}  // namespace mertens
