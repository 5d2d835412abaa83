// What the triple programs print, written to a stream the caller chooses.
#pragma once

#include <cstdio>

#include "numtheory.h"

/// Line formats, each filled with index, odd leg, even leg, hypotenuse. The newline comes
/// first, so a listing starts with an empty line and ends with a space, not a newline.
/// "%3.d" has precision 0, which only matters for a 0 (printed as blanks), and none occurs.
constexpr char plain_line_format[] = "\n%d : %d  %d  %d ";
constexpr char padded_line_format[] = "\n%3.d: %5.d %5.d %5.d ";
constexpr char sorted_line_format[] = "\n %3.d : %3.d  %3.d  %3.d ";

/// Writes one line of `format` for the triple produced with `index`.
void write_triple_line(std::FILE* out, const char* format, int index, Triple t);

/// Writes a line of `format` for every primitive triple below `bound`, as each is produced.
/// Returns the number of lines.
int write_triple_list(std::FILE* out, int bound, const char* format);

/// Slots of each column of the sorted table. Slot 0 is never used, so it holds 999 triples.
constexpr int table_slots = 1000;

/// Only hypotenuses up to this value make the filtered listing.
constexpr int listed_hypotenuse_max = 100;

/// Generates the triples below `bound`, storing the one with index k in slot k of the three
/// columns (each table_slots long) and writing its plain line to `out`. A triple past the last
/// slot is written but not stored. Returns the number stored.
int store_triple_list(std::FILE* out, int bound, int odd_leg[], int even_leg[], int hypotenuse[]);

/// Exchange sort of slots 1..count by ascending hypotenuse, moving the three columns together.
/// Equal hypotenuses keep whatever order the exchanges leave, not necessarily production order.
void sort_by_hypotenuse(int odd_leg[], int even_leg[], int hypotenuse[], int count);

/// Writes two newlines, then a sorted_line_format line, numbered by slot, for every slot of
/// 1..count whose hypotenuse is at most listed_hypotenuse_max.
void write_short_hypotenuses(std::FILE* out, const int odd_leg[], const int even_leg[],
                             const int hypotenuse[], int count);
