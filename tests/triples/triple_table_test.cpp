// The table of triples_sorted: each triple stored in the slot of its index, none past the table.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "reference.h"
#include "triple_text.h"

namespace {

TEST(TripleTable, StoresEachTripleInItsSlotAndNothingPastTheTable) {
    struct Case {
        int bound;
        int stored;
    };
    const Case cases[] = {
        {1000, 158},
        {max_sorted_bound, table_slots - 1},  // the largest bound fills the table exactly
        {max_sorted_bound + 100000, table_slots - 1},  // 47745 produced: the rest would run past it
    };
    constexpr int sentinel = -7;
    std::FILE* sink = std::fopen("/dev/null", "w");
    ASSERT_NE(sink, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bound);
        const std::vector<reference::Found> expected = reference::primitive_triples_from_tree(c.bound);
        // Columns longer than the table, so a store past its end would land on sentinels.
        const std::size_t length = expected.size() + 10;
        std::vector<int> odd(length, sentinel), even(length, sentinel), hyp(length, sentinel);

        EXPECT_EQ(store_triple_list(sink, c.bound, odd.data(), even.data(), hyp.data(), "test"), c.stored);
        for (std::size_t k = 0; k < length; ++k) {
            const bool stored = k >= 1 && k <= std::size_t(c.stored);
            const std::vector<int> slot{odd[k], even[k], hyp[k]};
            if (stored) {
                const reference::Found& t = expected[k - 1];
                ASSERT_EQ(slot, (std::vector<int>{t.odd_leg, t.even_leg, t.hypotenuse})) << "slot " << k;
            } else {
                ASSERT_EQ(slot, (std::vector<int>{sentinel, sentinel, sentinel})) << "slot " << k;
            }
        }
    }
    std::fclose(sink);
}

}  // namespace
