#include "numtheory.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "cpu_count.h"
#include "mertens.h"

// (INT_MIN, -1) would overflow in the remainder step; no caller passes negative values.
int gcd(int a, int b) {
    while (b != 0) {
        const int r = a % b;  // truncating division: r has the sign of a, or is 0
        a = b;
        b = r;
    }
    return a;
}

namespace {

using mertens::isqrt;
using mertens::mertens_values;
using mertens::MertensValues;
using u32 = std::uint32_t;
using u64 = unsigned long long;
// The 128-bit type under the name the rest of the suite gives it (apps/common/int128.h), which
// this library, below the programs, does not include.
__extension__ typedef unsigned __int128 uint128;

// The count is a Möbius sum over odd squarefree d,
//   count(bound) = sum over odd d of mu(d) * f(floor((bound - 1) / d²)),
// where f(v) is the number of pairs m > n >= 1 of opposite parity with m² + n² <= v.
// Why: the triples below the bound are the pairs m > n >= 1, m - n odd, gcd(m, n) = 1, with
// m² + n² <= bound - 1. A pair of opposite parity has an odd gcd g, and m / g, n / g are again of
// opposite parity, so f(v) = sum over odd g of count'(v / g²) with count' the coprime pairs;
// Möbius inversion over the odd numbers gives the sum above (floor(floor(v) / d²) = floor(v / d²)).
//
// f(v) is counted in the coordinates u = m + n = 2i + 1, w = m - n = 2j + 1 (both odd; u² + w² =
// 2(m² + n²)): the pairs are the lattice points i > j >= 0 with (2i + 1)² + (2j + 1)² <= 2v.
// Column j (j = 0 ... last) holds i = j + 1 ... top(j), top(j) the largest i with (2i + 1)² <=
// 2v - (2j + 1)²; last is the largest j with top(j) > j, (2j + 2)² + 1 <= v. The tops lie under
// y = F(j) = (sqrt(2v - (2j + 1)²) - 1) / 2, concave and falling by less than 1 a column up to
// last, so every edge of the convex hull of the points (j, y <= top(j)), j <= last, has a slope
// between 0 and 1 (falling b for a across, 0 <= b <= a).
//
// The hull is walked from (0, top(0)) with a stack of Stern–Brocot directions (a, b), the
// smallest slope on top, each next to the one below it (their determinant is 1), so that every
// direction of a slope strictly between two neighbours u, v is i·u + j·v with i, j >= 1.
// Invariant: from the current vertex P no point in the region lies in a direction of smaller
// slope than the top's. Then:
// - if P + top is inside, top is the next edge's direction; the lattice points in the columns it
//   spans, under the edge, are the column tops (none lies between edge and curve, or it would be
//   on the hull), so the sum of the tops is that of the polygon under the hull, which Pick's
//   theorem gives from twice its area and the lattice points on its boundary. P steps along it
//   while P + top is inside; the invariant holds at the new P, and now for top too (convexity:
//   once outside along a line from P, always outside). The steps' tests are additions: along a
//   line h = (2x + 1)² + (2y + 1)² - 2v has a constant second difference. A long edge's steps
//   are the root of a quadratic, guessed in doubles and decided by the tests on either side.
// - if P + v is outside for a v on the stack, so is every point in a direction between v and
//   the smaller slope u below it: by concavity the curve at P + v's column already falls faster
//   than v, and every such point lies beyond that column at least v's slope lower. v is popped.
// - between a dead u and a live top v, the mediant w = u + v is tried: inside, it is pushed (a
//   smaller live slope); outside, every direction between u and w is dead (as above), and if
//   moreover the curve at w's column falls at least as fast as v, (a² + b²)(2c + 1)² >= b²·2v
//   for v = (a, b) and c the column, then every direction between u and v is dead (each lies
//   beyond w's column at least v's slope below w) and v is the next edge; else u becomes w.
// Columns beyond last count as outside, which keeps the invariant. The hull of a disc of radius
// r has about r^(2/3) vertices, so f(v) takes about v^(1/3) steps (0.35·v^(1/3) edges here).
//
// The sum is then taken in four ranges of d (choose_split says where they meet):
// - odd d <= hull_end: each f(v_d), v_d = floor(L / d²), L = bound - 1, by the hull.
// - odd d in (hull_end, column_end]: each f(v_d) as the sum of the column tops, 24 discs at
//   once (column_pairs), which costs v^(1/2) a disc but a fraction of a hull step a column.
// - odd d in (column_end, table_end]: each f(v_d) from a histogram of the pairs by m² + n², built
//   in segments for all values up to v_(column_end + 2) and summed in order (v_d grows as d
//   falls); above about L^(1/3), where several d share a bin, bin by bin.
// - odd d > table_end: swapping the sums, sum over d > E of mu(d) f(v_d) = sum over k of r(k) *
//   (M(floor(sqrt(L / k))) - M(E)), r(k) the pairs with m² + n² = k, M(x) the sum of mu over
//   odd d <= x (M(2i) = M(2i - 1)); only k < k_table, with floor(sqrt(L / k)) >= E + 2, weigh
//   anything, so each d with the same floor(L / d²) is counted once, in the histogram's first
//   values, and only k = 1 mod 4 (m² + n² with m - n odd).
// M comes from one segmented sieve of mu over the odd numbers up to sqrt(L / sieved_from) and,
// for the few k below sieved_from, from M(x) = 1 - sum over odd q >= 3 of M(floor(x / q)) (the
// odd d dividing each odd n <= x cancel but for n = 1), whose arguments are again of the form
// floor(sqrt(L / (k q²))) = floor(floor(sqrt(L / k)) / q): kept for k q² < k_table (1 mod 4
// with k, as q² is 1 mod 8), in the sieve's table above, and grouped by quotient below sqrt(x).

struct Step {
    u64 a, b;  // a columns on, b rows down
};

// A long edge is walked by the root of its quadratic: the steps beyond a point with
// h(0) = h <= 0 are the m with h(m) = h + m·gain + half·m(m - 1) <= 0 (half = 4|e|²) and
// m·a <= left. The doubles only guess m; the integer tests decide it, the points being inside
// for m up to the root and outside beyond.
constexpr u64 long_edge = 16;

u64 steps_inside(u64 h, u64 gain, u64 half, u64 left, u64 a) {
    const auto h_at = [&](u64 m) { return h + m * gain + half * (m * (m - 1)); };
    const auto inside = [](u64 h) { return static_cast<std::int64_t>(h) <= 0; };
    const double bd = static_cast<double>(static_cast<std::int64_t>(gain - half));
    const double cd = static_cast<double>(static_cast<std::int64_t>(h));
    const double ad = static_cast<double>(half);
    const double root = std::sqrt(bd * bd - 4 * ad * cd);
    const double guess = bd <= 0 ? (root - bd) / (2 * ad) : -2 * cd / (bd + root);
    u64 most = static_cast<u64>(static_cast<double>(left) / static_cast<double>(a));
    while (most * a > left) --most;
    while ((most + 1) * a <= left) ++most;
    // Kept within [0, most] (also were it not a number) before it becomes an integer.
    u64 m = guess > 0 ? static_cast<u64>(std::min(guess, static_cast<double>(most))) : 0;
    while (m > 0 && !inside(h_at(m))) --m;
    while (m < most && inside(h_at(m + 1))) ++m;
    return m;
}

// The steps along an edge e = (a, b) from a vertex with h0, P + e known inside with h1 <= 0:
// h at the next point grows by a second difference of 8|e|² a step.
struct EdgeSteps {
    u64 steps, h, left;  // h of the last point, the columns left beyond it
};

inline __attribute__((always_inline)) EdgeSteps edge_steps(u64 a, u64 b, u64 h0, u64 h1, u64 rest) {
    const auto inside = [](u64 h) { return static_cast<std::int64_t>(h) <= 0; };
    const u64 twice_norm = 8 * (a * a + b * b);
    u64 h = h1, gain = h1 - h0 + twice_norm, k = 1, left = rest - a;
    for (;;) {
        const u64 next = h + gain;
        if (a > left || !inside(next)) break;
        h = next;
        gain += twice_norm;
        left -= a;
        if (__builtin_expect(++k == long_edge, 0)) {
            const u64 more = steps_inside(h, gain, twice_norm / 2, left, a);
            h += more * gain + twice_norm / 2 * (more * (more - 1));
            left -= more * a;
            k += more;
            break;
        }
    }
    return {k, h, left};
}

// The walk ends on column last, at height y = top(last). The polygon (0, 0), (last, 0),
// (last, y), the hull back to (0, top) holds sum (top(j) + 1) lattice points, A + B/2 + 1 by
// Pick's theorem, B = last + y + on_hull + top, on_hull the hull's points beyond (0, top).
u64 pairs_by_pick(u64 area2, u64 on_hull, u64 top, u64 last, u64 y) {
    const u64 sum_of_tops = (area2 + y + on_hull + top - last) / 2;
    return sum_of_tops - last * (last + 1) / 2;
}

// The stack's array twice as long, and its new room.
Step* grown(std::vector<Step>& stack, std::size_t& room) {
    stack.resize(2 * stack.size());
    room = stack.size();
    return stack.data();
}

// The vertex (x, y) is kept as rest = last - x (columns left), p = 2x + 1, q = 2y + 1 and
// h0 = p² + q² - disc <= 0. Direction (a, b) is inside when a <= rest and h(a, b) =
// (p + 2a)² + (q - 2b)² - disc <= 0: every vertex is a column top, so y >= top(last) > last >=
// x + a >= a >= b and the point lies above the axis (q - 2b > 0), |h| < 3v. h is kept modulo
// 2^64 and read as signed.
u64 opposite_parity_pairs(u64 v, std::vector<Step>& stack) {
    if (v < 5) return 0;
    const u64 disc = 2 * v;
    const u64 last = (isqrt(v - 1) - 2) / 2;
    const u64 top = (isqrt(disc - 1) - 1) / 2;
    u64 rest = last, p = 1, q = 2 * top + 1, h0 = 1 + q * q - disc;
    const auto h_of = [&](u64 a, u64 b) {
        const u64 pa = p + 2 * a, qb = q - 2 * b;
        return pa * pa + qb * qb - disc;
    };
    const auto inside = [](u64 h) { return static_cast<std::int64_t>(h) <= 0; };
    u64 area2 = 0, on_hull = 0;  // twice the area under the hull, its points for Pick's theorem
    if (stack.size() < 64) stack.resize(64);
    // The top stays in live_a, live_b; the stack array holds what is below it.
    Step* held = stack.data();
    std::size_t below = 0, room = stack.size();
    held[below++] = {1, 1};
    u64 live_a = 1, live_b = 0, dead_a = 0, dead_b = 0, h_live;
    bool refine = false;  // no direction below slope 0 to refine against at the start
    for (;;) {
        for (;;) {
            h_live = h_of(live_a, live_b);
            if (live_a <= rest && inside(h_live)) break;
            dead_a = live_a;
            dead_b = live_b;
            refine = true;
            if (__builtin_expect(below == 0, 0))
                return pairs_by_pick(area2, on_hull, top, last, (q - 1) / 2);
            --below;
            live_a = held[below].a;
            live_b = held[below].b;
        }
        if (refine) {
            for (;;) {
                const u64 a = dead_a + live_a, b = dead_b + live_b;
                if (__builtin_expect(a > rest, 0)) break;
                const u64 h = h_of(a, b);
                if (inside(h)) {
                    if (__builtin_expect(below == room, 0)) held = grown(stack, room);
                    held[below++] = {live_a, live_b};
                    live_a = a;
                    live_b = b;
                    h_live = h;
                    continue;
                }
                const u64 c = p + 2 * a;
                if (static_cast<uint128>(live_a * live_a + live_b * live_b) * (c * c) >=
                    static_cast<uint128>(live_b * live_b) * disc)
                    break;
                dead_a = a;
                dead_b = b;
            }
        }
        const EdgeSteps edge = edge_steps(live_a, live_b, h0, h_live, rest);
        const u64 across = edge.steps * live_a, down = edge.steps * live_b;
        area2 += across * (q - 1) - across * down;  // a trapezoid of heights y and y - down
        on_hull += edge.steps;
        rest = edge.left;
        p += 2 * across;
        q -= 2 * down;
        h0 = edge.h;
        dead_a = live_a;
        dead_b = live_b;
        refine = true;
        if (__builtin_expect(below == 0, 0)) break;
        --below;
        live_a = held[below].a;
        live_b = held[below].b;
    }
    return pairs_by_pick(area2, on_hull, top, last, (q - 1) / 2);
}

// The same count for 24 discs at once, column by column, in 32-bit lanes (vectors of W lanes,
// which the compiler keeps in registers: W = 4 is plain SSE2 on x86-64, W = 8 AVX2).
// For each disc, e = 2v - (2j + 1)² - (2i + 1)² with i = top(j) satisfies 0 <= e < 8(i + 1);
// the next column takes 8(j + 1) off e, and if e falls below 0 the top falls by one (never more
// up to last, above), which gives 8i back. Every change is a multiple of 8, so the lane keeps
// q = floor(e / 8) instead (e < 0 exactly when q < 0, e mod 8 staying put), and within a block
// of columns it keeps q plus the block's drops so far, c = j0 + ... + j, the same in every lane:
// the top falls where c exceeds that, and a column costs a comparison, two masked additions and
// the sum, without a branch. A disc's sum of tops takes the lane's i only up to its own last.
// For v <= column_largest, i < 2^22 and last < 2^21, so over 256 columns c < 2^30 and a lane's
// sum of i < 2^30. Cost: about 0.07 ns a column and disc with AVX2, 0.14 without, against the
// hull's 7·v^(1/3) ns a disc (bench/README.md).
constexpr u64 column_largest = u64{1} << 44;
constexpr int column_discs = 24;
constexpr u64 column_block = 256;

template <int W>
struct ColumnLanes {
    typedef std::int32_t Signed __attribute__((vector_size(4 * W)));
    typedef std::uint32_t Unsigned __attribute__((vector_size(4 * W)));
};

// Inlined into each caller, so that the caller's instruction set compiles it. Three vectors: two
// leave the vector units idle half the time, four run out of registers (bench/README.md).
template <int W>
inline __attribute__((always_inline)) void column_pairs_of(const u64* v, u64* pairs) {
    using Signed = typename ColumnLanes<W>::Signed;
    using Unsigned = typename ColumnLanes<W>::Unsigned;
    constexpr int lanes = 3 * W;
    Unsigned q[3], top[3];
    Signed last_of[3];
    u64 sum[lanes], last[lanes];
    u64 shortest = ~u64{0}, longest = 0;
    for (int l = 0; l < lanes; ++l) {
        const u64 i = v[l] < 5 ? 0 : (isqrt(2 * v[l] - 1) - 1) / 2;
        last[l] = v[l] < 5 ? 0 : (isqrt(v[l] - 1) - 2) / 2;
        q[l / W][l % W] =
            static_cast<u32>(v[l] < 5 ? 0 : (2 * v[l] - 1 - (2 * i + 1) * (2 * i + 1)) / 8);
        top[l / W][l % W] = static_cast<u32>(i);
        last_of[l / W][l % W] = static_cast<std::int32_t>(last[l]);
        sum[l] = i;
        shortest = std::min(shortest, last[l]);
        longest = std::max(longest, last[l]);
    }
    const Unsigned none = q[0] - q[0], one = none + 1u;
    Unsigned q0 = q[0], q1 = q[1], q2 = q[2], top0 = top[0], top1 = top[1], top2 = top[2];
    // One column of one vector: the lanes' mask is all ones where the top falls.
    const auto fall = [](const Unsigned& c, Unsigned& q, Unsigned& top) {
        const Unsigned falls =
            reinterpret_cast<Unsigned>(reinterpret_cast<Signed>(c) > reinterpret_cast<Signed>(q));
        q += top & falls;
        top += falls;
    };
    for (u64 j = 1; j <= longest;) {
        const u64 stop = std::min(longest + 1, j + column_block);
        Unsigned c = none, column = none + static_cast<u32>(j);
        Unsigned s0 = none, s1 = none, s2 = none;  // each lane's i over these columns
        if (stop <= shortest + 1) {                // every lane still within its columns
            for (; j < stop; ++j, column += one) {
                c += column;
                fall(c, q0, top0);
                fall(c, q1, top1);
                fall(c, q2, top2);
                s0 += top0;
                s1 += top1;
                s2 += top2;
            }
        } else {
            for (; j < stop; ++j, column += one) {
                c += column;
                fall(c, q0, top0);
                fall(c, q1, top1);
                fall(c, q2, top2);
                const Signed at = reinterpret_cast<Signed>(column);
                s0 += top0 & reinterpret_cast<Unsigned>(at <= last_of[0]);
                s1 += top1 & reinterpret_cast<Unsigned>(at <= last_of[1]);
                s2 += top2 & reinterpret_cast<Unsigned>(at <= last_of[2]);
            }
        }
        q0 -= c;
        q1 -= c;
        q2 -= c;
        for (int l = 0; l < W; ++l) {
            sum[l] += s0[l];
            sum[W + l] += s1[l];
            sum[2 * W + l] += s2[l];
        }
    }
    for (int l = 0; l < lanes; ++l) pairs[l] = sum[l] - last[l] * (last[l] + 1) / 2;
}

void column_pairs_sse2(const u64* v, u64* pairs) {
    column_pairs_of<4>(v, pairs);
    column_pairs_of<4>(v + 12, pairs + 12);
}

// AVX2 where the processor has it, on x86-64 but for Windows, whose GCC does not align the stack
// for 32-byte vectors.
#if defined(__x86_64__) && !defined(_WIN32)
__attribute__((target("avx2"))) void column_pairs_avx2(const u64* v, u64* pairs) {
    column_pairs_of<8>(v, pairs);
}

void column_pairs(const u64 (&v)[column_discs], u64 (&pairs)[column_discs]) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        column_pairs_avx2(v, pairs);
    else
        column_pairs_sse2(v, pairs);
}
#else
void column_pairs(const u64 (&v)[column_discs], u64 (&pairs)[column_discs]) {
    column_pairs_sse2(v, pairs);
}
#endif

// The sum of mu(d) f(v_d) over odd d = first .. last by the columns, 24 discs with mu != 0 at
// a time; a disc beyond the columns' range goes to the hull.
std::int64_t column_sum(u64 limit, u64 first, u64 last, const MertensValues& values,
                        std::vector<Step>& stack) {
    std::int64_t sum = 0;
    u64 v[column_discs], pairs[column_discs];
    int mu[column_discs], lanes = 0;
    const auto flush = [&] {
        for (int l = lanes; l < column_discs; ++l) v[l] = mu[l] = 0;  // no pairs, no weight
        column_pairs(v, pairs);
        for (int l = 0; l < lanes; ++l) sum += mu[l] * static_cast<std::int64_t>(pairs[l]);
        lanes = 0;
    };
    for (u64 d = first; d <= last; d += 2) {
        const int m = values.mu(d);
        if (m == 0) continue;
        const u64 disc = limit / (d * d);
        if (disc > column_largest) {
            sum += m * static_cast<std::int64_t>(opposite_parity_pairs(disc, stack));
            continue;
        }
        v[lanes] = disc;
        mu[lanes++] = m;
        if (lanes == column_discs) flush();
    }
    if (lanes > 0) flush();
    return sum;
}

// One task of the count: the hull's or the columns' odd d = first .. last, or the histogram's
// segments first .. last.
enum class Method { hull, columns, histogram };

struct Task {
    Method method;
    u64 first, last;
};

struct Result {
    std::int64_t sum = 0;     // the task's terms (histogram: with counts from its start)
    std::int64_t mu_sum = 0;  // histogram: the mu of its d, for the counts before it
    std::int64_t pairs = 0;   // histogram: pairs in its bins
};

// The histogram's part of the count: bin j holds k = 4j + 1 (m² + n² is 1 mod 4 for m - n odd),
// bins up to that of v_(counted_end + 2), in pieces of whole segments; each d above counted_end
// (the last d whose disc the hull or the columns count) takes the pairs counted so far where its
// v_d falls.
//
// A bin is a byte: the histogram's values stay below histogram_largest (the count moves the
// columns' end up to keep them there), and no k below 3 929 086 318 625 has 256 pairs. Why: the
// pairs m > n >= 1 with m² + n² = k odd are at most an eighth of the r2(k) points (a, b) of Z² on
// the circle (each pair gives eight by signs and order, a = b being impossible for odd k), and
// r2(k) = 4 sum over d | k of chi(d) <= 4 tau(k'), k' the part of k made of primes 1 mod 4; so
// 256 pairs need tau(k') >= 512, and the least such k' is 5^3·13·17·29·37·41·53·61 =
// 3 929 086 318 625 (a search over the exponents, falling along the primes 5, 13, 17, ...). Below
// 10^8 no k has more than 36.
constexpr u64 histogram_largest = u64{1} << 41;

// The histogram's rows eight at a time, in two vectors of four 32-bit lanes (SSE2 on x86-64, NEON
// on arm64): each lane holds its row's next bin, from the segment's start, and its step m + 1
// (the row's next m is 2 on, its bin m + 1 on). Below histogram_largest a step stays below 2^21
// and a bin below 2^23 past the segment, so the lanes' signed compare holds. Eight rows share one
// loop, and its exit, which a row alone would mispredict every few pairs.
typedef std::int32_t RowLanes __attribute__((vector_size(16)));
constexpr int row_lanes = 8;
struct RowGroup {
    RowLanes bin[2], step[2];
};

// The sum of the eight bytes of a word.
inline u32 byte_sum(u64 w) {
    const u64 spread = u64{0x00ff00ff00ff00ff};
    const u64 halves = (w & spread) + ((w >> 8) & spread);  // four sums below 2^9
    return static_cast<u32>((halves * u64{0x0001000100010001}) >> 48);
}

// The word of the eight bytes at h, of which only the first `bytes` (1 to 8) in memory.
inline u64 first_bytes(const unsigned char* h, u64 bytes) {
    u64 w;
    std::memcpy(&w, h, sizeof w);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return w & (~u64{0} << (64 - 8 * bytes));
#else
    return w & (~u64{0} >> (64 - 8 * bytes));
#endif
}

// before[w] = the sum of the bytes of the words before word w at h, for w = 0 .. words.
inline void sum_words(const unsigned char* h, u64 words, u32* before) {
    u32 sum = 0;
    u64 w = 0;
    before[0] = 0;
#if defined(__SSE2__)
    // Two words at a time, each word's eight bytes summed by one instruction.
    for (; w + 2 <= words; w += 2) {
        __m128i pair;
        std::memcpy(&pair, h + 8 * w, sizeof pair);
        const __m128i sums = _mm_sad_epu8(pair, _mm_setzero_si128());
        sum += static_cast<u32>(_mm_cvtsi128_si32(sums));
        before[w + 1] = sum;
        sum += static_cast<u32>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
        before[w + 2] = sum;
    }
#endif
    for (; w < words; ++w) {
        u64 word;
        std::memcpy(&word, h + 8 * w, sizeof word);
        sum += byte_sum(word);
        before[w + 1] = sum;
    }
}

// Rows on to `active` (groups of eight whole) for a piece that starts at the value `low` and a
// segment that starts at bin `begin`: each row's first m > n of the other parity with
// m² + n² >= low.
void add_rows(std::vector<RowGroup>& rows, u64 active, u64 low, u64 begin) {
    while (row_lanes * rows.size() < active) {
        RowGroup group;
        for (int l = 0; l < row_lanes; ++l) {
            const u64 n = row_lanes * rows.size() + l + 1;
            u64 m = n + 1;
            if (m * m + n * n < low) {
                m = isqrt(low - n * n);
                if (m * m + n * n < low) ++m;
                if ((m + n) % 2 == 0) ++m;
            }
            group.bin[l / 4][l % 4] = static_cast<std::int32_t>((m * m + n * n - 1) / 4 - begin);
            group.step[l / 4][l % 4] = static_cast<std::int32_t>(m + 1);
        }
        rows.push_back(group);
    }
}

// Each row's pairs in the segment's `length` bins at h, a lane done with it adding to its spare
// byte; the rows' bins then from the next segment's start.
void count_pairs(std::vector<RowGroup>& rows, unsigned char* h, std::int32_t length,
                 std::int32_t spare_at) {
    RowLanes spare[2];
    for (int l = 0; l < row_lanes; ++l) spare[l / 4][l % 4] = spare_at + l;
    for (RowGroup& group : rows) {
        RowLanes b0 = group.bin[0], b1 = group.bin[1];
        RowLanes s0 = group.step[0], s1 = group.step[1];
        for (;;) {
            const RowLanes in0 = b0 < length, in1 = b1 < length;  // -1 where in
            const RowLanes in = in0 | in1;
            if ((in[0] | in[1] | in[2] | in[3]) == 0) break;
            const RowLanes at0 = (b0 & in0) | (spare[0] & ~in0);
            const RowLanes at1 = (b1 & in1) | (spare[1] & ~in1);
            ++h[static_cast<u32>(at0[0])];
            ++h[static_cast<u32>(at0[1])];
            ++h[static_cast<u32>(at0[2])];
            ++h[static_cast<u32>(at0[3])];
            ++h[static_cast<u32>(at1[0])];
            ++h[static_cast<u32>(at1[1])];
            ++h[static_cast<u32>(at1[2])];
            ++h[static_cast<u32>(at1[3])];
            b0 += s0 & in0;
            b1 += s1 & in1;
            s0 -= in0 + in0;
            s1 -= in1 + in1;
        }
        group.bin[0] = b0 - length;
        group.bin[1] = b1 - length;
        group.step[0] = s0;
        group.step[1] = s1;
    }
}

// What a thread keeps for the histogram's pieces it takes.
struct HistogramScratch {
    std::vector<unsigned char> bins;
    std::vector<u32> before;  // pairs in a segment's words before each
    std::vector<RowGroup> rows;
};

struct Histogram {
    static constexpr u64 segment = u64{1} << 15;  // bins: the bytes fit the first-level cache
    // After the segment's bins: room for a word read from the last bin, then one spare bin per
    // lane where a row done with the segment adds its pair that is not there.
    static constexpr u64 spare_at = segment + 8, buffer = spare_at + row_lanes;
    u64 limit, counted_end, table_end, k_table, bins;
    std::int64_t m_table;  // M(table_end)
    const MertensValues& values;
    u64 dense_from;  // the d above it (odd, in counted_end .. table_end) are taken bin by bin

    // The largest odd d with d² (4 bin + 1) <= limit (or -1): the double's root is only a guess.
    std::int64_t root_of(u64 bin, double limit_double) const {
        const std::int64_t k = static_cast<std::int64_t>(4 * bin + 1),
                           top = static_cast<std::int64_t>(limit);
        std::int64_t d =
            (static_cast<std::int64_t>(std::sqrt(limit_double / static_cast<double>(k))) - 1) | 1;
        while (d > 0 && d * d * k > top) d -= 2;
        while ((d + 2) * (d + 2) * k <= top) d += 2;
        return d;
    }

    // One counted segment: its bytes from bin `begin` to `end`, and the sums of its words.
    struct Segment {
        const unsigned char* h;
        const u32* before;
        u64 begin, end;
    };

    // The terms of the d in dense_from + 2 .. top (top at most dense_top, whose v_d reach the
    // segment or beyond) whose v_d fall in the segment, with the pairs from its start; their mu
    // go to mu_sum, and top becomes the largest d left for the segments after. Those d share
    // bins: d_i, the largest d with v_d in bin i or above, falls by a d or more a bin. With
    // M_i = M(d_i) the d of bin i weigh (M_i - M_(i+1)) (pairs up to i), which sum by parts to
    // the sum over i of (pairs in i) (M_i - M_end).
    std::int64_t dense_terms(const Segment& at, u64& top, std::int64_t& mu_sum,
                             double limit_double) const {
        const std::int64_t m_low = values.of(dense_from);
        std::int64_t weighted = 0, pairs = 0;
        u64 i = at.begin;
        for (; i < at.end; ++i) {
            const std::int64_t d = root_of(i, limit_double);
            if (d <= static_cast<std::int64_t>(dense_from)) break;
            const std::int64_t m = values.of(std::min(static_cast<u64>(d), top)) - m_low;
            weighted += at.h[i - at.begin] * m;
            pairs += at.h[i - at.begin];
        }
        u64 next_top = dense_from;
        if (i == at.end) {
            const std::int64_t d = root_of(at.end, limit_double);
            if (d > static_cast<std::int64_t>(dense_from))
                next_top = std::min(static_cast<u64>(d), top);
        }
        const std::int64_t m_end = values.of(next_top) - m_low;
        mu_sum += values.of(top) - m_low - m_end;
        top = next_top;
        return weighted - m_end * pairs;
    }

    // The terms of the d from d down, above counted_end, whose v_d fall in the segment, with the
    // pairs from its start; their mu go to mu_sum, and d becomes the first d left.
    std::int64_t sparse_terms(const Segment& at, u64& d, std::int64_t& mu_sum,
                              double limit_double) const {
        const std::int64_t signed_limit = static_cast<std::int64_t>(limit);
        // M over the odd numbers, M(d) at d / 2 (d >= 3 here: counted_end >= 1).
        const std::int32_t* const mertens = values.mertens.data();
        std::int64_t sum = 0;
        for (; d > counted_end; d -= 2) {
            // v_d = floor(limit / d²), guessed by the double and made exact (both below 2^63).
            const std::int64_t square = static_cast<std::int64_t>(d * d);
            std::int64_t v = static_cast<std::int64_t>(limit_double / static_cast<double>(square));
            while (v * square > signed_limit) --v;
            while ((v + 1) * square <= signed_limit) ++v;
            const u64 bin = static_cast<u64>(v - 1) / 4;  // v_d >= 1: d <= sqrt(limit / low)
            if (bin >= at.end) break;
            const int mu = mertens[d / 2] - mertens[d / 2 - 1];
            const u64 to = bin - at.begin, word = to / 8;  // the pairs up to bin `to`:
            const u32 pairs = at.before[word] + byte_sum(first_bytes(at.h + 8 * word, to % 8 + 1));
            sum += mu * static_cast<std::int64_t>(pairs);
            mu_sum += mu;
        }
        return sum;
    }

    void run(const Task& task, Result& result, HistogramScratch& scratch) const {
        const u64 first_bin = task.first * segment;
        const u64 low = 4 * first_bin + 1;  // each row starts at its first m with m² + n² >= low
        const double limit_double = static_cast<double>(static_cast<std::int64_t>(limit));
        // d falls from the largest whose v_d reaches this piece: bin by bin down to dense_from,
        // then one by one.
        u64 dense_top = std::min(table_end, (isqrt(limit / low) - 1) | 1);
        u64 d = std::min(dense_top, dense_from);
        std::int64_t count = 0;  // pairs in the segments before this one
        u64 active = 0;          // rows 1 .. active have a pair below the segment's end
        scratch.rows.clear();
        scratch.bins.resize(buffer);
        scratch.before.resize(segment / 8 + 1);
        unsigned char* const h = scratch.bins.data();
        for (u64 s = task.first; s <= task.last; ++s) {
            const u64 begin = s * segment, end = std::min(bins, begin + segment);
            const u64 end_value = 4 * end + 1;  // k < end_value
            while (2 * (active + 1) * (active + 2) + 1 < end_value) ++active;
            add_rows(scratch.rows, active, low, begin);
            const u64 words = (end - begin + 7) / 8;
            std::memset(h, 0, 8 * words);
            count_pairs(scratch.rows, h, static_cast<std::int32_t>(end - begin),
                        static_cast<std::int32_t>(spare_at));
            sum_words(h, words, scratch.before.data());
            const Segment at{h, scratch.before.data(), begin, end};
            // The smallest k: the d above table_end, by M.
            for (u64 j = begin; j < end && 4 * j + 1 < k_table; ++j)
                result.sum += h[j - begin] * (values.at_root[j] - m_table);
            std::int64_t mu_sum = 0;
            if (dense_top > dense_from)
                result.sum += dense_terms(at, dense_top, mu_sum, limit_double);
            result.sum += sparse_terms(at, d, mu_sum, limit_double);
            result.sum += mu_sum * count;
            result.mu_sum += mu_sum;
            count += at.before[words];
        }
        result.pairs = count;
    }
};

// The tasks in the order the threads take them: the hull's d in pieces of falling cost (the
// smallest d alone), the columns' in pieces of 2048 odd d, the histogram's segments.
std::vector<Task> plan_tasks(u64 hull_end, u64 column_end, u64 segments, u64 per_piece) {
    std::vector<Task> tasks;
    for (u64 d = 1, width = 2; d <= hull_end; d += width, width = std::min<u64>(width * 2, 512))
        tasks.push_back({Method::hull, d, std::min(hull_end, d + width - 2)});
    constexpr u64 column_piece = 4096;  // odd d in steps of 2
    for (u64 d = hull_end + 2; d <= column_end; d += column_piece)
        tasks.push_back({Method::columns, d, std::min(column_end, d + column_piece - 2)});
    for (u64 s = 0; s < segments; s += per_piece)
        tasks.push_back({Method::histogram, s, std::min(segments, s + per_piece) - 1});
    return tasks;
}

}  // namespace

namespace detail {

CountSplit choose_split(long long bound) {
    const double limit = static_cast<double>(bound > 1 ? bound - 1 : 1);
    const auto odd = [](double v) { return (static_cast<long long>(v) - 1) / 2 * 2 + 1; };
    // Measured on one core (bench/README.md): the hull against the columns, whose cost per disc
    // grows as v^(1/3) against v^(1/2), meet near d = 3.1·10^-4·X^(1/3) (v_d about 10^12 at 10^15,
    // 10^13 at 10^18); the columns against the histogram, whose cost is all values up to v_d,
    // near d = 4.5·X^(1/4); the sieve against the identity near k = 0.75·X^(1/5). Each optimum is
    // flat within a factor of two.
    CountSplit split;
    split.hull_end = std::max(1LL, odd(3.1e-4 * std::cbrt(limit)));
    split.column_end = std::max(split.hull_end, odd(4.5 * std::sqrt(std::sqrt(limit))));
    split.table_end = std::max(split.column_end, odd(2 * std::cbrt(limit)));
    split.sieved_from = std::max(1LL, static_cast<long long>(0.75 * std::pow(limit, 0.2)));
    return split;
}

}  // namespace detail

int counting_threads(long long bound) {
    if (bound < 1000000000) return 1;
    const unsigned cpus = usable_cpus();
    return cpus < 1 ? 1 : cpus > 16 ? 16 : static_cast<int>(cpus);
}

namespace detail {

unsigned long long hull_pairs(unsigned long long v) {
    std::vector<Step> stack;
    return opposite_parity_pairs(v, stack);
}

long long count_primitive_triples(long long bound, int threads, CountSplit split) {
    if (bound <= 5) return 0;
    const u64 limit = static_cast<u64>(bound) - 1;  // m² + n² <= limit
    const u64 largest_d = isqrt(limit / 5);         // beyond it f is 0
    const u64 hull_end = std::min<u64>(static_cast<u64>(split.hull_end), largest_d | 1);
    u64 column_end =
        std::min<u64>(std::max<u64>(hull_end, static_cast<u64>(split.column_end)), largest_d | 1) |
        1;
    // The histogram's values stay below histogram_largest, for its bytes; the discs of the d this
    // takes (a few hundred at most) go to the columns, or from there to the hull.
    while (limit / ((column_end + 2) * (column_end + 2)) >= histogram_largest) column_end += 2;
    u64 table_end = std::max<u64>(column_end, static_cast<u64>(split.table_end));
    table_end = std::max<u64>(table_end, isqrt(isqrt(limit)) + 1) | 1;  // the identity's quotients
    const u64 k_table = limit / ((table_end + 2) * (table_end + 2)) + 1;
    const u64 sieved_from =
        std::min<u64>(std::max<u64>(1, static_cast<u64>(split.sieved_from)), k_table);
    const MertensValues values = mertens_values(limit, table_end, k_table, sieved_from);

    // The histogram's bins, up to that of v_(column_end + 2), in pieces of whole segments.
    const u64 histogram_end = limit / ((column_end + 2) * (column_end + 2));
    const u64 bins = histogram_end >= 1 ? (histogram_end - 1) / 4 + 1 : 0;
    const u64 segments = (bins + Histogram::segment - 1) / Histogram::segment;
    const u64 per_piece = std::max<u64>(1, segments / (8 * static_cast<u64>(threads)) + 1);

    const std::vector<Task> tasks = plan_tasks(hull_end, column_end, segments, per_piece);
    std::vector<Result> results(tasks.size());
    // Where the d share bins, from about limit^(1/3) on, they are taken bin by bin.
    const u64 dense_from = std::min(
        table_end,
        std::max(column_end, (static_cast<u64>(std::cbrt(static_cast<double>(limit))) - 1) | 1));
    const Histogram histogram_plan{limit, column_end,           table_end, k_table,
                                   bins,  values.of(table_end), values,    dense_from};

    const auto run_hull = [&](const Task& task, Result& result, std::vector<Step>& stack) {
        for (u64 d = task.first; d <= task.last; d += 2) {
            const int mu = values.mu(d);
            if (mu != 0)
                result.sum +=
                    mu * static_cast<std::int64_t>(opposite_parity_pairs(limit / (d * d), stack));
        }
    };
    const auto run_columns = [&](const Task& task, Result& result, std::vector<Step>& stack) {
        result.sum = column_sum(limit, task.first, task.last, values, stack);
    };
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        std::vector<Step> stack;
        HistogramScratch scratch;
        for (std::size_t i = next++; i < tasks.size(); i = next++) {
            if (tasks[i].method == Method::hull)
                run_hull(tasks[i], results[i], stack);
            else if (tasks[i].method == Method::columns)
                run_columns(tasks[i], results[i], stack);
            else
                histogram_plan.run(tasks[i], results[i], scratch);
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();

    std::int64_t total = 0, pairs_before = 0;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        total += results[i].sum + results[i].mu_sum * pairs_before;
        pairs_before += results[i].pairs;
    }
    return total;
}

}  // namespace detail

long long count_primitive_triples(long long bound) {
    return detail::count_primitive_triples(bound, counting_threads(bound),
                                           detail::choose_split(bound));
}
