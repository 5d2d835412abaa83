#include "reference.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>
#include <tuple>
#include <utility>

namespace reference {
namespace {

// c - a and c + a are 2n² and 2m², so sorting by them sorts by n, then m.
void put_in_euclid_order(std::vector<Found>& found) {
    std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
        return std::make_tuple(x.hypotenuse - x.odd_leg, x.hypotenuse + x.odd_leg) <
               std::make_tuple(y.hypotenuse - y.odd_leg, y.hypotenuse + y.odd_leg);
    });
}

}  // namespace

std::vector<Found> primitive_triples(int bound) {
    std::vector<Found> found;
    for (long long c = 1; c < bound; ++c) {
        // Walk a up and b down over a < b, a² + b² = c².
        long long a = 1, b = c - 1;
        while (a < b) {
            const long long s = a * a + b * b;
            if (s < c * c) {
                ++a;
            } else if (s > c * c) {
                --b;
            } else {
                if (std::gcd(a, b) == 1) {
                    const long long odd = a % 2 == 1 ? a : b;
                    found.push_back({int(odd), int(a + b - odd), int(c)});
                }
                ++a;
                --b;
            }
        }
    }
    put_in_euclid_order(found);
    return found;
}

std::vector<Found> primitive_triples_from_tree(int bound) {
    std::vector<Found> found;
    std::vector<std::array<long long, 3>> open{{3, 4, 5}};
    while (!open.empty()) {
        const auto [a, b, c] = open.back();
        open.pop_back();
        if (c >= bound) continue;  // the whole subtree lies beyond the bound
        const long long odd = a % 2 == 1 ? a : b;
        found.push_back({int(odd), int(a + b - odd), int(c)});
        open.push_back({a - 2 * b + 2 * c, 2 * a - b + 2 * c, 2 * a - 2 * b + 3 * c});
        open.push_back({a + 2 * b + 2 * c, 2 * a + b + 2 * c, 2 * a + 2 * b + 3 * c});
        open.push_back({-a + 2 * b + 2 * c, -2 * a + b + 2 * c, -2 * a + 2 * b + 3 * c});
    }
    put_in_euclid_order(found);
    return found;
}

std::vector<Found> exchange_sorted(std::vector<Found> t) {
    for (std::size_t i = 0; i + 1 < t.size(); ++i)
        for (std::size_t j = i + 1; j < t.size(); ++j)
            if (t[i].hypotenuse > t[j].hypotenuse) std::swap(t[i], t[j]);
    return t;
}

std::string listing(const std::vector<Found>& triples, const char* format) {
    std::string text;
    char line[64];
    int index = 0;
    for (const Found& t : triples) {
        std::snprintf(line, sizeof line, format, ++index, t.odd_leg, t.even_leg, t.hypotenuse);
        text += line;
    }
    return text;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result(1);
    for (char ch : text) {
        if (ch == '\n')
            result.emplace_back();
        else
            result.back() += ch;
    }
    return result;
}

}  // namespace reference
