// The layout's event order: a large list sorted in parts over the pool comes
// out as one stable sort of it would, whatever the thread count.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engraving/engrave_threads.h"
#include "model/page_lookups.h"
#include "resolve/entry_order.h"
#include "score_fixture.h"

namespace {

using namespace resolve_fixture;

TEST(EntryOrder, SortInPartsKeepsTheOrderOfOneStableSort) {
  const auto d = crowded_score();
  const auto staves = resolve::layout_staves(d, *model::layout_staff_ids(d, "layout_score"));
  const std::vector<resolve::ResolveEntry> placed = resolve::place_entries(d, staves);
  ASSERT_EQ(placed.size(), d.events->size());
  ASSERT_GE(placed.size(), 16384u) << "too few entries to be sorted in parts";
  ASSERT_GE(engraving::available_processors().value_or(1), 2u) << "one processor: nothing is sorted in parts";

  auto expected = placed;
  std::ranges::stable_sort(expected, [&](const auto& a, const auto& b) { return resolve::entry_before(d, a, b); });
  const auto ties = std::ranges::adjacent_find(
      expected, [&](const auto& a, const auto& b) { return resolve::entry_order(d, a, b) == 0; });
  ASSERT_NE(ties, expected.end()) << "no equal entries: stability would go untested";

  ThreadCountSwitch threads;
  for (const int count : {1, 3, 8}) {
    threads.set(count);
    auto entries = placed;
    resolve::sort_entries(d, entries);
    EXPECT_EQ(entries, expected) << count << " threads";
  }
}

TEST(EntryOrder, ComparesOffsetsByValueAndIdsAsBytes) {
  auto d = duo({note("a", "m1", "v1"), note("\xc3\xa9", "m1", "v1"), note("ab", "m1", "v1")});
  const auto entry = [](std::size_t event_position, Rational offset) {
    return resolve::ResolveEntry{1, offset, 0, 0, event_position};
  };
  EXPECT_EQ(resolve::entry_order(d, entry(0, {2, 4}), entry(0, {1, 2})), std::strong_ordering::equal);
  EXPECT_TRUE(resolve::entry_before(d, entry(0, {1, 3}), entry(0, {1, 2})));
  // A byte at or above 0x80 sorts after ASCII; a prefix before what extends it.
  EXPECT_TRUE(resolve::entry_before(d, entry(0, {}), entry(1, {})));
  EXPECT_TRUE(resolve::entry_before(d, entry(0, {}), entry(2, {})));
  EXPECT_TRUE(resolve::entry_before(d, entry(2, {}), entry(1, {})));
}

}  // namespace
