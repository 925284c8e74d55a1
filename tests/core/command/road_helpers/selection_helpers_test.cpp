// Objects that can carry pins, style scopes below a scope, and appending ids
// without repeats.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command/selection_helpers.h"
#include "small_score.h"

namespace {

template <class T>
T with_id(std::string id) {
  T record;
  record.id = std::move(id);
  return record;
}

using Ids = std::vector<std::string>;

TEST(KnownObject, SearchesTheSevenPinnableTables) {
  model::Document doc = road_test::two_staves();
  road_test::add(doc, road_test::note("e1", "v1", "m1", {0, 1}));
  doc.dynamics = {model::DynamicMark{"d1", "p", "e1"}};
  doc.lyrics = {model::LyricSyllable{"l1", "v", "e1", "la", "", false}};
  doc.texts = {model::TextObject{"t1", model::Anchor{"e1", "start"}, "", "x", true}};
  doc.chords = {with_id<model::ChordSymbol>("c1")};
  doc.slurs = {model::Slur{"s1", "e1", "e1"}};
  doc.ties = {model::Tie{"ti1", "e1", "e1"}};
  doc.articulations = {model::Articulation{"a_only", "accent", "e1"}};
  for (const char* id : {"e1", "d1", "l1", "t1", "c1", "s1", "ti1"}) EXPECT_TRUE(command::known_object(doc, id)) << id;
  // Measures, staves and articulations carry no per-object offset.
  for (const char* id : {"m1", "s2", "a_only", "", "nothing"}) EXPECT_FALSE(command::known_object(doc, id)) << id;
}

model::StyleScope scope(std::string id, std::optional<std::string> parent) {
  return model::StyleScope{std::move(id), std::move(parent)};
}

TEST(Descendants, DepthFirstFromTheLastPushedEachOnce) {
  struct Case {
    const char* name;
    std::vector<model::StyleScope> scopes;
    const char* root;
    Ids expected;
  };
  const Case cases[] = {
      {"leaf", {scope("root", std::nullopt), scope("a", "root")}, "a", {}},
      {"unknown scope", {scope("a", "root")}, "elsewhere", {}},
      // Children in table order; the last appended is walked first.
      {"tree",
       {scope("a", "root"), scope("b", "root"), scope("a1", "a"), scope("b1", "b"), scope("b2", "b")},
       "root",
       {"a", "b", "b1", "b2", "a1"}},
      // A cycle through the root brings the root in once and ends.
      {"cycle", {scope("x", "y"), scope("y", "x")}, "x", {"y", "x"}},
      {"self parent", {scope("s", "s")}, "s", {"s"}},
      // Repeated records of one scope add it once.
      {"repeated record", {scope("a", "root"), scope("a", "root")}, "root", {"a"}},
  };
  for (const Case& c : cases) {
    model::Document doc;
    doc.style_scopes = c.scopes;
    EXPECT_EQ(command::descendants(doc, c.root), c.expected) << c.name;
  }
}

TEST(Descendants, LayoutsHangUnderTheirProfiles) {
  model::Document doc;
  doc.layouts = {with_id<model::Layout>("layout_score"), with_id<model::Layout>("layout_part")};
  for (auto& layout : doc.layouts) layout.profile_id = "profile_a";
  EXPECT_EQ(command::descendants(doc, "profile_a"), (Ids{"layout_score", "layout_part"}));
}

TEST(Descendants, LongChainIsWalkedWithoutRescanning) {
  model::Document doc;
  constexpr int kDepth = 50000;
  doc.style_scopes.push_back(scope("s0", std::nullopt));
  for (int k = 1; k < kDepth; ++k) doc.style_scopes.push_back(scope("s" + std::to_string(k), "s" + std::to_string(k - 1)));
  const Ids got = command::descendants(doc, "s0");
  ASSERT_EQ(got.size(), static_cast<std::size_t>(kDepth - 1));
  EXPECT_EQ(got.back(), "s" + std::to_string(kDepth - 1));
}

TEST(ExtendUnique, KeepsFirstSeenOrderOnBothPaths) {
  struct Case {
    Ids list;
    Ids items;
    Ids expected;
  };
  const Case cases[] = {
      {{}, {}, {}},
      {{"a"}, {"a", "b", "b"}, {"a", "b"}},
      {{"x", "y"}, {"y", "z", "x", "z"}, {"x", "y", "z"}},
      // More than four items: the set path must give the same answer.
      {{"x", "y"}, {"y", "z", "x", "z", "w", "w", "v"}, {"x", "y", "z", "w", "v"}},
      {{}, {"a", "b", "c", "d", "e", "a"}, {"a", "b", "c", "d", "e"}},
      // Repeats already in the list stay as they are.
      {{"a", "a"}, {"a", "b", "c", "d", "e"}, {"a", "a", "b", "c", "d", "e"}},
  };
  for (const Case& c : cases) {
    Ids list = c.list;
    command::extend_unique(list, c.items);
    EXPECT_EQ(list, c.expected);
  }
}

}  // namespace
