// Expectations for the triple tests computed without the generator: primitive triples found by
// direct search, and the numbered listings the programs should print.
#pragma once

#include <string>
#include <vector>

namespace reference {

struct Found {
    int odd_leg;
    int even_leg;
    int hypotenuse;
};

/// Every primitive solution of a² + b² = c² with c < bound, a odd, found by direct search and
/// put in Euclid order: by n, then m, where c - a = 2n² and c + a = 2m².
std::vector<Found> primitive_triples(int bound);

/// The same triples, found instead by walking Berggren's tree from (3, 4, 5) (every primitive
/// triple once, each child with a larger hypotenuse), then put in Euclid order. Linear in
/// their number, for bounds the direct search cannot reach.
std::vector<Found> primitive_triples_from_tree(int bound);

/// `triples` sorted by hypotenuse with the exchange sort of triples_sorted written out
/// literally: for i = 0 .. n - 2, for j = i + 1 .. n - 1, exchange when the hypotenuse at i is
/// greater than the one at j.
std::vector<Found> exchange_sorted(std::vector<Found> triples);

/// The triples numbered from 1, one printf line of `format` each (index, odd, even, hypotenuse).
std::string listing(const std::vector<Found>& triples, const char* format);

/// The text between newlines of `text`; a text starting with a newline gives "" first.
std::vector<std::string> lines(const std::string& text);

}  // namespace reference
