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

/// The triples numbered from 1, one printf line of `format` each (index, odd, even, hypotenuse).
std::string listing(const std::vector<Found>& triples, const char* format);

/// The text between newlines of `text`; a text starting with a newline gives "" first.
std::vector<std::string> lines(const std::string& text);

}  // namespace reference
