// Whole-output expectations of the triple programs: the listings built from a direct search
// with the programs' line formats, and the sorted listing as a literal table.
#pragma once

#include <string>

namespace expected {

/// triples_1000, and the first phase of triples_sorted.
const std::string& listing_1000();
/// triples_10000.
const std::string& listing_10000();
/// The second phase of triples_sorted: two newlines, then the 16 triples up to hypotenuse 100.
const std::string& sorted_listing();

}  // namespace expected
