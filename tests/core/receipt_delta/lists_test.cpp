#include "receipt_delta/lists.h"

#include <gtest/gtest.h>
#include <fmt/format.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/model/document/fixture.h"
#include "json/reader.h"
#include "model/document.h"

namespace {

using document_fixture::note;
using document_fixture::small_score;
using model::Document;
using rational::Rational;

// "created=[..] deleted=[..] changed=[..]", the lists in their order.
std::string show(const receipt_delta::Lists& lists) {
  std::string out;
  const char* const names[] = {"created", "deleted", "changed"};
  for (std::size_t i = 0; i < lists.size(); ++i) {
    std::vector<std::string> ids;
    for (const auto& id : lists[i].second.as_array()) ids.push_back(id.as_string());
    out += fmt::format("{}{}=[{}]", i ? " " : "", names[i], fmt::join(ids, ","));
  }
  return out;
}

json::Value parse(std::string_view text) { return *json::parse(text); }

void erase_event(Document& d, std::string_view id) {
  std::erase_if(model::entries_mut(d.events), [&](const model::SharedEvent& e) { return e->id == id; });
}

model::Measure measure(std::string id) { return model::Measure{std::move(id), 9, Rational{1, 1}}; }

struct Case {
  const char* name;
  std::function<void(Document&)> edit;  // applied to a copy of the small score
  const char* expected;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"untouched copy", [](Document&) {}, "created=[] deleted=[] changed=[doc-1]"},
      {"equal events in a rebuilt list",
       [](Document& d) {
         std::vector<model::SharedEvent> copies;
         for (const auto& e : *d.events) copies.emplace_back(model::Event(*e));
         d.events = model::EventsTable(std::move(copies));
       },
       "created=[] deleted=[] changed=[doc-1]"},
      {"only members that are not compared",
       [](Document& d) {
         d.score_info.subtitle = "Second thoughts";
         d.title = "Other";
         d.revision = 7;
         d.tasks.push_back(model::TaskRecord{});
       },
       "created=[] deleted=[] changed=[doc-1]"},
      {"one measure added", [](Document& d) { d.measures.push_back(measure("m4")); },
       "created=[m4] deleted=[] changed=[]"},
      {"an event removed from the middle", [](Document& d) { erase_event(d, "e21"); },
       "created=[] deleted=[e21] changed=[]"},
      {"first and last events rebuilt, one changed",
       [](Document& d) {
         auto& entries = model::entries_mut(d.events);
         entries.front() = model::SharedEvent(model::Event(*entries.front()));
         entries.back() = model::SharedEvent(model::Event(*entries.back()));
         d.event_mut("e22")->pitches[0].octave = 2;
       },
       "created=[] deleted=[] changed=[e22]"},
      {"an event added and another deleted",
       [](Document& d) {
         erase_event(d, "e12");
         ASSERT_TRUE(model::insert(d.events, 3, note("e99", "m1", "v_rh", Rational{1, 8})));
       },
       "created=[e99] deleted=[e12] changed=[]"},
      {"an untouched event's id given to a new event in the edited stretch",
       [](Document& d) {
         ASSERT_TRUE(model::insert(d.events, 7, note("e10", "m2", "v_rh", Rational{1, 8})));
         d.event_mut("e21")->kind = "rest";
       },
       "created=[e10] deleted=[] changed=[e21]"},
      {"an event replaced by a new event with its id",
       [](Document& d) {
         auto& entries = model::entries_mut(d.events);
         model::Event e = *entries[1];
         e.duration = Rational{1, 8};
         entries[1] = model::SharedEvent(std::move(e));
       },
       "created=[] deleted=[] changed=[e11]"},
      {"two records swapped in a table",
       [](Document& d) { std::swap(d.staffs[0], d.staffs[1]); }, "created=[] deleted=[] changed=[doc-1]"},
      {"a record moved to another table under its id",
       [](Document& d) {
         d.texts.clear();
         model::PageBanner banner;
         banner.id = "tx1";
         banner.kind = "header";
         d.page_banners.push_back(std::move(banner));
       },
       "created=[] deleted=[] changed=[tx1]"},
      {"notation of an event added",
       [](Document& d) { d.event_zudadava["e10"].ghost = true; }, "created=[] deleted=[] changed=[e10]"},
      {"created in one table and changed in another",
       [](Document& d) {
         d.measures.push_back(measure("g1"));
         d.measure_grids[0].measure_ids.push_back("m3");
       },
       "created=[g1] deleted=[] changed=[]"},
      {"deleted in one table and changed in another",
       [](Document& d) {
         d.ties.clear();
         d.tie_pitches["t1"].clear();
       },
       "created=[] deleted=[t1] changed=[]"},
      {"ids sort by bytes",
       [](Document& d) {
         d.measures.push_back(measure("m2x"));
         d.measures.push_back(measure("m10"));
         d.measures.push_back(measure("M5"));
         d.measures.push_back(measure(""));
       },
       "created=[,M5,m10,m2x] deleted=[] changed=[]"},
      {"the later of two records with one id takes part",
       [](Document& d) { d.ties.push_back(model::Tie{"t1", "e11", "e12"}); },
       "created=[] deleted=[] changed=[t1]"},
      {"the earlier of two records with one id is ignored",
       [](Document& d) { d.ties.insert(d.ties.begin(), model::Tie{"t1", "e11", "e12"}); },
       "created=[] deleted=[] changed=[doc-1]"},
      {"records without a string id take no part",
       [](Document& d) {
         d.linked_passages.push_back(parse(R"({"name":"no id"})"));
         d.linked_passages.push_back(parse(R"({"id":5})"));
         d.linked_passages.push_back(parse(R"([1,2])"));
       },
       "created=[] deleted=[] changed=[doc-1]"},
      {"an integer turned into a float is a change",
       [](Document& d) { d.linked_passages[0] = parse(R"({"id":"lp1","bars":1.0})"); },
       "created=[] deleted=[] changed=[lp1]"},
      {"members of a JSON record reordered are no change",
       [](Document& d) { d.linked_passages[0] = parse(R"({"bars":1,"id":"lp1"})"); },
       "created=[] deleted=[] changed=[doc-1]"},
      {"keyed maps report changed keys",
       [](Document& d) {
         d.tie_pitches["tp2"] = {};
         d.layout_page_specs["L1"] = "spec-b";
         d.source_regions.erase("r1");
         d.layout_bar_number_schemes["L2"] = model::BarNumberScheme{};
       },
       "created=[] deleted=[] changed=[L1,L2,r1,tp2]"},
  };
  return all;
}

// The small score plus a record in a few more tables.
Document fixture() {
  Document d = small_score();
  d.measure_grids.push_back(model::MeasureGrid{"g1", {"m1", "m2"}});
  d.texts.push_back(model::TextObject{"tx1", {"e10", "start"}, "", "dolce", true});
  d.linked_passages.push_back(parse(R"({"id":"lp1","bars":1})"));
  d.tie_pitches["t1"] = {pitch::Pitch{"C", 5, Rational{0, 1}}};
  d.layout_page_specs["L1"] = "spec-a";
  d.source_regions["r1"] = parse(R"({"page":1})");
  return d;
}

TEST(ReceiptLists, EdgeCases) {
  const Document before = fixture();
  for (const Case& c : cases()) {
    Document after = before;
    c.edit(after);
    EXPECT_EQ(show(receipt_delta::lists(before, after)), c.expected) << c.name;
  }
}

TEST(ReceiptLists, NotationRemovedIsAChangeOfItsEvent) {
  Document before = fixture();
  before.event_zudadava["e11"].cue_silent = true;
  Document after = before;
  after.event_zudadava.erase("e11");
  EXPECT_EQ(show(receipt_delta::lists(before, after)), "created=[] deleted=[] changed=[e11]");
}

TEST(ReceiptLists, DocumentsWithoutRecordsGiveTheDocumentId) {
  Document before = Document::make("empty");
  Document after = Document::make("empty");
  ASSERT_FALSE(same_storage(before.events, after.events));
  EXPECT_EQ(show(receipt_delta::lists(before, after)), "created=[] deleted=[] changed=[empty]");
  EXPECT_EQ(show(receipt_delta::lists(before, before)), "created=[] deleted=[] changed=[empty]");
}

TEST(ReceiptLists, TheDocumentIdIsTheAfterDocuments) {
  const Document before = fixture();
  Document after = before;
  after.document_id = "doc-2";
  EXPECT_EQ(show(receipt_delta::lists(before, after)), "created=[] deleted=[] changed=[doc-2]");
}

// 1024 ids in all are listed; one more and only the document is named.
TEST(ReceiptLists, CapCountsAllThreeLists) {
  const Document before = fixture();
  for (int extra : {0, 1}) {
    Document after = before;
    after.ties.clear();                                         // 1 deleted
    after.event_mut("e10")->kind = "rest";                      // 1 changed
    for (int i = 0; i < 1022 + extra; ++i) after.measures.push_back(measure(fmt::format("n{:04}", i)));
    const auto lists = receipt_delta::lists(before, after);
    if (extra == 0) {
      EXPECT_EQ(lists[0].second.as_array().size(), 1022u);
      EXPECT_EQ(lists[1].second, parse(R"(["t1"])"));
      EXPECT_EQ(lists[2].second, parse(R"(["e10"])"));
    } else {
      EXPECT_EQ(show(lists), "created=[] deleted=[] changed=[doc-1]");
    }
  }
}

TEST(ReceiptLists, MemberNamesAndOrder) {
  const Document before = fixture();
  const auto lists = receipt_delta::lists(before, before);
  EXPECT_EQ(lists[0].first, "created_ids");
  EXPECT_EQ(lists[1].first, "deleted_ids");
  EXPECT_EQ(lists[2].first, "changed_ids");
}

// Many events under one id: later wins, and the comparison stays linear.
TEST(ReceiptLists, ManyEventsSharingOneId) {
  Document before = Document::make("doc-x");
  std::vector<model::SharedEvent> events;
  for (int i = 0; i < 200000; ++i) events.emplace_back(note("same", "m1", "v1", Rational{0, 1}));
  before.events = model::EventsTable(std::move(events));
  Document after = before;
  model::entries_mut(after.events)[100000] = model::SharedEvent(note("same", "m1", "v1", Rational{1, 4}));
  EXPECT_EQ(show(receipt_delta::lists(before, after)), "created=[] deleted=[] changed=[same]");
}

}  // namespace
