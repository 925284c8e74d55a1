// The snapshot's packed copy of ties and slurs: equal exactly when every
// identity and anchor is, whatever their lengths.
#include <gtest/gtest.h>

#include "persist/packed_relations.h"

namespace {

using persist::ties_detail::PackedRelations;

TEST(PackedRelations, EqualExactlyWhenEveryByteIs) {
  // Lengths around the word sizes the comparison reads, and one long enough
  // to need the wide length.
  for (const std::size_t n : {0u, 1u, 3u, 4u, 5u, 7u, 8u, 9u, 15u, 16u, 17u, 254u, 255u, 300u}) {
    SCOPED_TRACE(n);
    std::string id(n, 'a');
    for (std::size_t i = 0; i < n; ++i) id[i] = static_cast<char>('a' + i % 26);
    const std::vector<model::Tie> ties = {{"t0", "x", "y"}, {id, id + "f", "z" + id}, {"t2", "", id}};
    const PackedRelations packed(ties);
    EXPECT_TRUE(packed.same_as(ties));
    // Every single changed byte, in every field, is seen.
    for (std::size_t field = 0; field < 3; ++field) {
      auto changed_field = [&](model::Tie& t) -> std::string& {
        return field == 0 ? t.id : field == 1 ? t.from_event : t.to_event;
      };
      auto probe = ties;
      const std::size_t len = changed_field(probe[1]).size();
      for (std::size_t at = 0; at < len; ++at) {
        auto other = ties;
        changed_field(other[1])[at] ^= 1;
        ASSERT_FALSE(packed.same_as(other)) << "field " << field << " byte " << at;
      }
      auto longer = ties;
      changed_field(longer[1]).push_back('a');
      EXPECT_FALSE(packed.same_as(longer));
    }
    auto fewer = ties;
    fewer.pop_back();
    EXPECT_FALSE(packed.same_as(fewer));
  }
}

TEST(PackedRelations, AnchorsInOrder) {
  const std::string long_id(400, 'q');
  const std::vector<model::Slur> slurs = {{"s1", "a", long_id}, {"s2", "", "b"}};
  const PackedRelations moved = [&] {
    PackedRelations p(slurs);
    return p;
  }();
  const auto anchors = moved.anchors();
  ASSERT_EQ(anchors.size(), 2u);
  EXPECT_EQ(anchors[0].first, "a");
  EXPECT_EQ(anchors[0].second, long_id);
  EXPECT_EQ(anchors[1].first, "");
  EXPECT_EQ(anchors[1].second, "b");
  EXPECT_TRUE(moved.same_as(slurs));
  EXPECT_FALSE(moved.same_as(std::vector<model::Slur>{}));
}

}  // namespace
