#include "triple_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <numeric>
#include <vector>

#include "output_check.h"

namespace {

// The listing's text gathered in a block and handed to fwrite a block at a time: printf's
// parsing of its format for every number costs more than the numbers themselves.
class ListingWriter {
public:
    ListingWriter(std::FILE* out, const char* program) : out_(out), program_(program) {}

    void line(int index, Triple t, LineStyle style) {
        if (used_ > sizeof text_ - longest_line) write_block();
        char* p = text_ + used_;
        *p++ = '\n';
        if (style == LineStyle::plain) {  // "\n%d : %d  %d  %d "
            p = number(p, index, 0);
            p = literal(p, " : ");
            p = number(p, t.odd_leg, 0);
            p = literal(p, "  ");
            p = number(p, t.even_leg, 0);
            p = literal(p, "  ");
            p = number(p, t.hypotenuse, 0);
        } else {  // "\n%3.d: %5.d %5.d %5.d ": no 0 occurs, so precision 0 changes nothing
            p = number(p, index, 3);
            p = literal(p, ": ");
            p = number(p, t.odd_leg, 5);
            *p++ = ' ';
            p = number(p, t.even_leg, 5);
            *p++ = ' ';
            p = number(p, t.hypotenuse, 5);
        }
        *p++ = ' ';
        used_ = static_cast<std::size_t>(p - text_);
    }

    // Everything gathered so far goes to the stream; the stream's own buffer is the caller's.
    void write_block() {
        if (used_ > 0 && std::fwrite(text_, 1, used_, out_) != used_) exit_on_write_error(program_);
        used_ = 0;
    }

private:
    static constexpr std::size_t longest_line = 64;  // four ints of 10 digits and 14 other bytes

    // A positive int right-aligned in at least `width` columns, as "%<width>d" prints it.
    static char* number(char* p, int value, int width) {
        char digits[16];
        const int length = static_cast<int>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
        for (int blank = length; blank < width; ++blank) *p++ = ' ';
        std::memcpy(p, digits, static_cast<std::size_t>(length));
        return p + length;
    }

    template <std::size_t n>
    static char* literal(char* p, const char (&text)[n]) {
        std::memcpy(p, text, n - 1);
        return p + n - 1;
    }

    std::FILE* out_;
    const char* program_;
    std::size_t used_ = 0;
    char text_[1 << 16];
};

}  // namespace

int write_triple_list(std::FILE* out, int bound, LineStyle style, const char* program) {
    ListingWriter writer(out, program);
    const int produced =
        enumerate_primitive_triples(bound, [&](int index, Triple t) { writer.line(index, t, style); });
    writer.write_block();
    return produced;
}

int store_triple_list(std::FILE* out, int bound, int odd_leg[], int even_leg[], int hypotenuse[],
                      const char* program) {
    ListingWriter writer(out, program);
    const int produced = enumerate_primitive_triples(bound, [&](int index, Triple t) {
        // A bound beyond max_sorted_bound must not write past the table.
        if (index < table_slots) {
            odd_leg[index] = t.odd_leg;
            even_leg[index] = t.even_leg;
            hypotenuse[index] = t.hypotenuse;
        }
        writer.line(index, t, LineStyle::plain);
    });
    writer.write_block();
    return produced < table_slots ? produced : table_slots - 1;
}

namespace {

void exchange(int column[], int i, int j) {
    const int kept = column[i];
    column[i] = column[j];
    column[j] = kept;
}

}  // namespace

void exchange_sort_by_hypotenuse(int odd_leg[], int even_leg[], int hypotenuse[], int count) {
    for (int i = 1; i < count; ++i) {
        // hypotenuse[i] kept in a register: the compiler cannot know that the legs' columns
        // never overlap it, and would read it back after every exchange.
        int at_i = hypotenuse[i];
        for (int j = i + 1; j <= count; ++j) {
            if (at_i > hypotenuse[j]) {
                const int smaller = hypotenuse[j];
                hypotenuse[j] = at_i;
                hypotenuse[i] = at_i = smaller;
                exchange(odd_leg, i, j);
                exchange(even_leg, i, j);
            }
        }
    }
}

// Why this leaves exactly the exchange sort's order.
//
// 1. The exchange sort is the sequence of steps X(i, j) = "exchange slots i and j if
//    hypotenuse[i] > hypotenuse[j]" for i = 1 .. count - 1, j = i + 1 .. count. Taking them
//    column by column instead (for j = 2 .. count, for i = 1 .. j - 1) gives the same result:
//    a pair of steps that the two orders put the other way round is X(i, j) and X(i', j') with
//    i < i' and j' < j, so i < i' < j' < j, and the two touch four different slots. Steps on
//    different slots commute, and any two orders of the same steps that differ only in such
//    pairs lead one into the other by exchanging neighbours.
// 2. The steps of the columns up to j - 1 are the exchange sort of slots 1 .. j - 1 alone, so
//    column j starts with those slots sorted. Column j carries the new triple x along them:
//    a slot is exchanged only when it is strictly greater than what is carried. So x goes
//    behind every triple with hypotenuse <= x's, and in each run of equal hypotenuses greater
//    than x's only the run's first triple is taken out; it goes into the place of the next
//    run's first, and the last run's first goes into slot j. In each such run the first triple
//    moves to the run's end; every other run stays as it was.
// 3. So the triples with one hypotenuse w end in this order: take the table in production
//    order, put each triple with hypotenuse w at the end of w's queue, and turn the queue by
//    one (first to last) for each triple with a smaller hypotenuse. Between two arrivals of w,
//    or after the last, that is a count of smaller hypotenuses, read off a Fenwick tree.
// The cross-check against the literal exchange sort is in the tests.
void sort_by_hypotenuse(int odd_leg[], int even_leg[], int hypotenuse[], int count) {
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    // Slots by hypotenuse, and within one hypotenuse in production order.
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return hypotenuse[a] < hypotenuse[b]; });

    // smaller[k]: how many hypotenuses are smaller than slot k's, which is where its run of
    // equal hypotenuses starts in `order`.
    std::vector<int> smaller(n + 1);
    for (std::size_t p = 0; p < n; ++p) {
        const bool same = p > 0 && hypotenuse[order[p]] == hypotenuse[order[p - 1]];
        smaller[order[p]] = same ? smaller[order[p - 1]] : static_cast<int>(p);
    }
    // earlier_smaller[k]: how many slots before k have a smaller hypotenuse.
    std::vector<int> tree(n + 1), earlier_smaller(n + 1);
    for (int k = 1; k <= count; ++k) {
        int below = 0;
        for (int i = smaller[k]; i > 0; i -= i & -i) below += tree[i];
        earlier_smaller[k] = below;
        for (int i = smaller[k] + 1; i <= count; i += i & -i) ++tree[i];
    }

    // Each run's queue is built in place in `placed`, its final part of the table.
    std::vector<int> placed(n);
    auto turn = [&](std::size_t first, std::size_t size, int times) {
        const std::size_t by = size > 0 ? static_cast<std::size_t>(times) % size : 0;
        std::rotate(placed.begin() + first, placed.begin() + first + by, placed.begin() + first + size);
    };
    for (std::size_t first = 0; first < n;) {
        std::size_t size = 0;
        int previous = 0;
        for (; first + size < n && hypotenuse[order[first + size]] == hypotenuse[order[first]]; ++size) {
            const int k = order[first + size];
            if (size > 0) turn(first, size, earlier_smaller[k] - earlier_smaller[previous]);
            placed[first + size] = k;
            previous = k;
        }
        turn(first, size, smaller[previous] - earlier_smaller[previous]);  // those after the last
        first += size;
    }

    std::vector<int> column(n);
    for (int* values : {hypotenuse, odd_leg, even_leg}) {
        for (std::size_t p = 0; p < n; ++p) column[p] = values[placed[p]];
        std::copy(column.begin(), column.end(), values + 1);
    }
}

void write_short_hypotenuses(std::FILE* out, const int odd_leg[], const int even_leg[],
                             const int hypotenuse[], int count, int listed_max) {
    std::fputs("\n\n", out);
    // The table is sorted, but the scan still runs to its end.
    for (int i = 1; i <= count; ++i) {
        if (hypotenuse[i] <= listed_max)
            std::fprintf(out, sorted_line_format, i, odd_leg[i], even_leg[i], hypotenuse[i]);
    }
}
