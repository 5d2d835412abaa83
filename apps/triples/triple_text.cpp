#include "triple_text.h"

void write_triple_line(std::FILE* out, const char* format, int index, Triple t) {
    std::fprintf(out, format, index, t.odd_leg, t.even_leg, t.hypotenuse);
}

int write_triple_list(std::FILE* out, int bound, const char* format) {
    return enumerate_primitive_triples(
        bound, [&](int index, Triple t) { write_triple_line(out, format, index, t); });
}

int store_triple_list(std::FILE* out, int bound, int odd_leg[], int even_leg[], int hypotenuse[]) {
    const int produced = enumerate_primitive_triples(bound, [&](int index, Triple t) {
        // The bound 1000 fills 158 slots; a larger one must not write past the table.
        if (index < table_slots) {
            odd_leg[index] = t.odd_leg;
            even_leg[index] = t.even_leg;
            hypotenuse[index] = t.hypotenuse;
        }
        write_triple_line(out, plain_line_format, index, t);
    });
    return produced < table_slots ? produced : table_slots - 1;
}

namespace {

void exchange(int column[], int i, int j) {
    const int kept = column[i];
    column[i] = column[j];
    column[j] = kept;
}

}  // namespace

void sort_by_hypotenuse(int odd_leg[], int even_leg[], int hypotenuse[], int count) {
    for (int i = 1; i < count; ++i) {
        for (int j = i + 1; j <= count; ++j) {
            if (hypotenuse[i] > hypotenuse[j]) {
                exchange(hypotenuse, i, j);
                exchange(odd_leg, i, j);
                exchange(even_leg, i, j);
            }
        }
    }
}

void write_short_hypotenuses(std::FILE* out, const int odd_leg[], const int even_leg[],
                             const int hypotenuse[], int count) {
    std::fputs("\n\n", out);
    // The table is sorted, but the scan still runs to its end.
    for (int i = 1; i <= count; ++i) {
        if (hypotenuse[i] <= listed_hypotenuse_max)
            write_triple_line(out, sorted_line_format, i, Triple{odd_leg[i], even_leg[i], hypotenuse[i]});
    }
}
