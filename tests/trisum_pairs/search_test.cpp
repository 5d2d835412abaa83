// The pair search, called directly with its text captured in memory.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "pairs.h"

namespace {

std::string search_text(int target) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    print_pairs(target, out);
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

struct ListedCase {
    int target;
    const char* text;
};

// Lines as listed for each target: count; a + b + 1, a - b.
const ListedCase listed_cases[] = {
    {1, "solution  1 :  2  1"},                               // triangular, T(1) + T(0)
    {2, "\nsolution  1 :  3  0"},                             // T(1) + T(1)
    {5, ""},                                                  // no pair
    {6, "solution  1 :  4  3"                                 // triangular, and T(2) + T(2)
        "\nsolution  2 :  5  0"},
    {16, "\nsolution  1 :  7  4"                              // a square: T(5) + T(1), T(4) + T(3)
         "\nsolution  2 :  8  1"},
    {99604, "\nsolution  1 :  631  16"},                      // T(323) + T(307)
    {99681, "solution  1 :  447  446"                         // T(446)
            "\nsolution  2 :  534  337"
            "\nsolution  3 :  554  303"
            "\nsolution  4 :  590  225"
            "\nsolution  5 :  607  174"
            "\nsolution  6 :  625  90"},
};

TEST(PairsSearch, ListedTargets) {
    for (const ListedCase& c : listed_cases) {
        EXPECT_EQ(search_text(c.target), c.text) << "target " << c.target;
    }
}

using Pair = std::pair<std::int64_t, std::int64_t>;  // (a, b)

std::int64_t tri(std::int64_t n) { return n * (n + 1) / 2; }

// Floor of the square root, for v below 2^42.
std::int64_t isqrt(std::int64_t v) {
    std::int64_t r = 0;
    for (std::int64_t step = std::int64_t{1} << 20; step > 0; step >>= 1) {
        if ((r + step) * (r + step) <= v) r += step;
    }
    return r;
}

// Every a >= b >= 0 with T(a) + T(b) = n, falling a. T(b) = rest has b = isqrt(2 rest)
// because b^2 <= b(b + 1) < (b + 1)^2.
std::vector<Pair> brute_force(std::int64_t n) {
    std::vector<Pair> pairs;
    for (std::int64_t a = isqrt(2 * n) + 1; a >= 0; --a) {
        std::int64_t rest = n - tri(a);
        if (rest < 0) continue;
        std::int64_t b = isqrt(2 * rest);
        if (b <= a && tri(b) == rest) pairs.emplace_back(a, b);
    }
    return pairs;
}

// "solution", the count right-aligned in two columns, then the two numbers.
std::string solution_line(long count, long x, long y) {
    const std::string c = std::to_string(count);
    return "solution " + std::string(c.size() < 2 ? 1 : 0, ' ') + c + " :  " + std::to_string(x) +
           "  " + std::to_string(y);
}

// Reads the lines back: checks their layout and numbering, the newline in front of every line
// but a leading (a, 0) of a triangular target, and x^2 + y^2 = 4n + 1; returns the pairs.
std::vector<Pair> parse_lines(const std::string& text, std::int64_t n) {
    std::vector<Pair> pairs;
    std::istringstream lines(text);
    std::string line;
    bool first = true;
    while (std::getline(lines, line)) {
        if (first) {
            first = false;
            if (line.empty()) continue;  // the usual leading newline
        }
        long count = 0, x = 0, y = 0;
        EXPECT_EQ(std::sscanf(line.c_str(), "solution %ld :  %ld  %ld", &count, &x, &y), 3)
            << "target " << n;
        EXPECT_EQ(line, solution_line(count, x, y)) << "target " << n;
        EXPECT_EQ(count, static_cast<long>(pairs.size()) + 1) << "target " << n;
        EXPECT_EQ(std::int64_t{x} * x + std::int64_t{y} * y, 4 * n + 1) << "target " << n;
        pairs.emplace_back((x + y - 1) / 2, (x - y - 1) / 2);
    }
    EXPECT_TRUE(text.empty() || text.back() != '\n') << "target " << n;
    return pairs;
}

void check_against_brute_force(int target) {
    const std::string text = search_text(target);
    EXPECT_EQ(parse_lines(text, target), brute_force(target)) << "target " << target;
    // T(a) = target for some a >= 1: the pair (a, 0) comes first, without a newline in front.
    const bool triangular = target > 0 && tri(isqrt(2 * std::int64_t{target})) == target;
    EXPECT_EQ(!text.empty() && text.front() != '\n', triangular) << "target " << target;
}

TEST(PairsSearch, MatchesBruteForce) {
    for (int target = 0; target <= 5000; ++target) check_against_brute_force(target);
    check_against_brute_force(296416);     // 4n + 1 = 5*13*17*29*37: 16 pairs, two-digit counts
    check_against_brute_force(644112511);  // 4n + 1 = 5*13*17*29*37*41*53: 64 pairs near 2^30
    check_against_brute_force(2147450880);  // T(65535), the largest target the int sums allow
}

}  // namespace
