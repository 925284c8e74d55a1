#include "command/change_comparisons.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/model/document/fixture.h"
#include "json/reader.h"

namespace {

using document_fixture::note;
using model::Document;
using rational::Rational;
using Ids = std::vector<std::string>;

TEST(ChangedEventIds, Cases) {
  struct Case {
    const char* name;
    std::function<void(Document&)> edit;
    Ids expected;
  };
  const std::vector<Case> cases = {
      {"unchanged copy", [](Document&) {}, {}},
      {"copy sharing no records",
       [](Document& d) {
         std::vector<model::SharedEvent> copies;
         for (const auto& e : *d.events) copies.emplace_back(model::Event(*e));
         d.events = model::EventsTable(std::move(copies));
       },
       {}},
      {"replaced by a new event under its id",
       [](Document& d) {
         auto& entries = model::entries_mut(d.events);
         model::Event e = *entries[1];
         e.kind = "rest";
         entries[1] = model::SharedEvent(std::move(e));
       },
       {"e11"}},
      {"new first, deleted last",
       [](Document& d) {
         std::erase_if(model::entries_mut(d.events), [](const auto& e) { return e->id == "e12"; });
         ASSERT_TRUE(model::insert(d.events, 9, note("e99", "m2", "v_rh", Rational{1, 8})));
       },
       {"e99", "e12"}},
      {"changes in the order of the after list",
       [](Document& d) {
         d.event_mut("e31")->pitches[0].octave = 6;
         d.event_mut("e10")->pitches[0].octave = 6;
         auto& entries = model::entries_mut(d.events);
         std::swap(entries[0], entries[14]);  // l3 first, e10 last
       },
       {"e31", "e10"}},
      {"repeats are kept",
       [](Document& d) {
         model::push(d.events, note("x", "m3", "v_lh", Rational{1, 4}));
         model::push(d.events, note("x", "m3", "v_lh", Rational{1, 2}));
       },
       {"x", "x"}},
  };
  const Document before = document_fixture::small_score();
  for (const Case& c : cases) {
    Document after = before;
    c.edit(after);
    EXPECT_EQ(command::changed_event_ids(before, after), c.expected) << c.name;
  }
}

TEST(DifferingTopLevelKeys, Cases) {
  struct Case {
    const char* first;
    const char* second;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"a":1,"b":2})", R"({"b":3,"c":4})", "a, b, c"},
      {R"({"b":1,"a":[1,{"x":2,"y":3}]})", R"({"a":[1,{"y":3,"x":2}],"b":1})", ""},
      {R"([1,2])", R"({"y":1,"x":2})", "x, y"},
      {R"({"y":1,"x":2})", R"("text")", "x, y"},
      {R"({"n":1})", R"({"n":1.0})", "n"},
      {R"({"m":null})", R"({})", "m"},
      {R"({"B":1,"a":1,"b":1})", R"({})", "B, a, b"},
      {R"({"proofreading_items":[{"code":"x"},{"code":"y"}]})", R"({"proofreading_items":[{"code":"y"}]})",
       "proofreading_items [x+y] -> [y]"},
      {R"({"proofreading_items":[{"code":"x"},{"n":1},{"code":3}],"z":1})", R"({"proofreading_items":"none","z":2})",
       "proofreading_items [x] -> [], z"},
      {R"({"a":1})", R"({"a":1,"proofreading_items":[{"code":"q"}]})", "proofreading_items [] -> [q]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(command::differing_top_level_keys(*json::parse(c.first), *json::parse(c.second)), c.expected)
        << c.first << " / " << c.second;
}

}  // namespace
