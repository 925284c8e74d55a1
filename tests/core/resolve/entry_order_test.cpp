// The layout's event order: a large document placed and sorted in parts over
// the pool comes out as one stable sort of its placements would, whatever the
// thread count.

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

std::vector<resolve::ResolveEntry> one_stable_sort(const model::Document& d, const resolve::LayoutStaves& staves) {
  auto entries = resolve::place_entries(d, staves);
  std::ranges::stable_sort(entries, [&](const auto& a, const auto& b) { return resolve::entry_before(d, a, b); });
  return entries;
}

TEST(EntryOrder, InPartsKeepsTheOrderOfOneStableSort) {
  const auto d = crowded_score();
  ASSERT_GE(d.events->size(), 16384u) << "too few events to be ordered in parts";
  ASSERT_GE(engraving::available_processors().value_or(1), 2u) << "one processor: nothing is ordered in parts";
  auto voiceless = d;
  voiceless.voices.clear();

  struct Case {
    const char* what;
    const model::Document& document;
    const char* layout;
    std::size_t drawn;
  };
  const std::vector<Case> cases = {
      {"every event drawn", d, "layout_score", d.events->size()},
      {"one staff of two drawn", d, "part_cl", d.events->size() / 3},
      {"nothing drawn", voiceless, "layout_score", 0},
  };
  ThreadCountSwitch threads;
  for (const auto& c : cases) {
    const auto staves = resolve::layout_staves(c.document, *model::layout_staff_ids(c.document, c.layout));
    const auto expected = one_stable_sort(c.document, staves);
    ASSERT_EQ(expected.size(), c.drawn) << c.what;
    const auto tie = std::ranges::adjacent_find(
        expected, [&](const auto& a, const auto& b) { return resolve::entry_order(c.document, a, b) == 0; });
    EXPECT_EQ(tie == expected.end(), c.drawn == 0) << c.what << ": equal entries leave stability untested";
    for (const int count : {1, 3, 8}) {
      threads.set(count);
      EXPECT_EQ(resolve::ordered_entries(c.document, staves), expected) << c.what << ", " << count << " threads";
    }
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
