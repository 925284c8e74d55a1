// The fast lists against the plain reference over random edits of a small
// score: events, several tables, records moving between tables, keyed maps
// and members that are not compared.

#include <gtest/gtest.h>
#include <fmt/format.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/model/document/fixture.h"
#include "json/reader.h"
#include "json/writer.h"
#include "receipt_delta/lists.h"
#include "support/receipt_lists_reference.h"

namespace {

using document_fixture::note;
using model::Document;
using rational::Rational;

class Editor {
 public:
  explicit Editor(unsigned seed) : rng_(seed) {}

  void edit(Document& d) {
    switch (pick(15)) {
      case 0: {  // a pitch or a duration
        if (d.events->empty()) return;
        model::Event* e = d.event_mut((*d.events)[pick(d.events->size())]->id);
        if (!e->pitches.empty() && pick(2)) e->pitches[0].octave = static_cast<int>(pick(8));
        else e->duration = pick(2) ? Rational{1, 8} : Rational{1, 4};
        return;
      }
      case 1: {  // a new event, sometimes under an id another table uses
        std::string id = pick(5) ? fresh("n") : measure_id(d);
        if (d.event(id) != nullptr) id = fresh("n");
        ASSERT_TRUE(model::insert(d.events, pick(d.events->size() + 1), note(id, "m1", "v_rh", Rational{1, 8})));
        return;
      }
      case 2:
        if (!d.events->empty()) {
          auto& entries = model::entries_mut(d.events);
          entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(pick(entries.size())));
        }
        return;
      case 3:  // an equal copy, or the whole list rebuilt from copies
        if (d.events->empty()) return;
        if (pick(3)) {
          auto& entries = model::entries_mut(d.events);
          auto& slot = entries[pick(entries.size())];
          slot = model::SharedEvent(model::Event(*slot));
        } else {
          std::vector<model::SharedEvent> copies;
          for (const auto& e : *d.events) copies.emplace_back(model::Event(*e));
          d.events = model::EventsTable(std::move(copies));
        }
        return;
      case 4:
        if (pick(2) || d.measures.empty()) d.measures.push_back(model::Measure{fresh("m"), 9, Rational{1, 1}});
        else if (pick(2)) d.measures.erase(d.measures.begin() + static_cast<std::ptrdiff_t>(pick(d.measures.size())));
        else d.measures[pick(d.measures.size())].order += 1;
        return;
      case 5:
        if (pick(2) || d.ties.empty()) d.ties.push_back(model::Tie{pick(4) ? fresh("t") : pick_id(d), "e10", "e11"});
        else if (pick(2)) d.ties.pop_back();
        else d.ties[pick(d.ties.size())].to_event = "e12";
        return;
      case 6:
        if (!d.dynamics.empty()) d.dynamics[pick(d.dynamics.size())].text = pick(2) ? "pp" : "ff";
        return;
      case 7: {  // JSON-held records, number kinds included
        if (pick(2) || d.linked_passages.empty()) {
          d.linked_passages.push_back(*json::parse(fmt::format(R"({{"id":"{}","bars":1}})", fresh("lp"))));
        } else {
          json::Value& v = d.linked_passages[pick(d.linked_passages.size())];
          const json::Value* id = v.get("id");
          const std::string text = id != nullptr ? json::to_compact(*id) : "7";
          v = *json::parse(fmt::format(R"({{"id":{},"bars":{}}})", text, pick(2) ? "1" : "1.0"));
        }
        return;
      }
      case 8:  // a record moves to another table under its id
        if (!d.linked_passages.empty() && pick(2)) {
          d.promises.push_back(d.linked_passages.back());
          d.linked_passages.pop_back();
        } else if (!d.texts.empty()) {
          model::PageBanner banner;
          banner.id = d.texts.back().id;
          banner.kind = "header";
          d.page_banners.push_back(std::move(banner));
          d.texts.pop_back();
        }
        return;
      case 9: {
        if (d.events->empty()) return;
        const std::string id = (*d.events)[pick(d.events->size())]->id;
        if (d.event_zudadava.contains(id)) d.event_zudadava.erase(id);
        else d.event_zudadava[id].ghost = true;
        return;
      }
      case 10: {
        const std::string key = pick(2) ? fresh("k") : pick_id(d);
        if (pick(2)) d.tie_pitches[key] = {pitch::Pitch{"D", 4, Rational{0, 1}}};
        else if (!d.tie_pitches.empty()) d.tie_pitches.erase(d.tie_pitches.begin());
        return;
      }
      case 11:
        d.layout_page_specs[pick(2) ? "L1" : "L2"] = pick(2) ? "a" : "b";
        return;
      case 12:
        std::swap(d.staffs[0], d.staffs[1]);
        return;
      case 13:
        d.score_info.subtitle = fresh("sub");
        d.revision += 1;
        return;
      case 14:  // rarely, enough records to pass the limit
        if (pick(8) == 0)
          for (int i = 0; i < 600; ++i) d.measures.push_back(model::Measure{fresh("bulk"), 9, Rational{1, 1}});
        return;
    }
  }

 private:
  std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
  std::string fresh(std::string_view prefix) { return fmt::format("{}{}", prefix, next_++); }
  // An id already in use somewhere: an event's or a measure's. Event ids
  // stay unique within the events table, where only the stretch between
  // untouched ends is compared and a repeated id would be judged there alone.
  std::string pick_id(const Document& d) {
    if (!d.events->empty() && pick(2)) return (*d.events)[pick(d.events->size())]->id;
    return measure_id(d);
  }
  std::string measure_id(const Document& d) {
    return d.measures.empty() ? "m1" : d.measures[pick(d.measures.size())].id;
  }

  std::mt19937 rng_;
  int next_ = 0;
};

Document fixture() {
  Document d = document_fixture::small_score();
  d.texts.push_back(model::TextObject{"tx1", {"e10", "start"}, "", "dolce", true});
  d.texts.push_back(model::TextObject{"tx2", {"e20", "start"}, "", "cresc.", true});
  d.linked_passages.push_back(*json::parse(R"({"id":"lp0","bars":2})"));
  d.dynamics.push_back(model::DynamicMark{"dyn2", "p", "e20"});
  return d;
}

std::string text_of(const receipt_delta::Lists& lists) {
  std::string out;
  for (const auto& [name, ids] : lists) out += name + "=" + json::to_compact(ids) + " ";
  return out;
}

TEST(ReceiptListsReference, RandomEditsAgree) {
  Editor editor(20261218);
  std::mt19937 dice(7);
  Document before = fixture();
  // How often each list was non-empty, and how often only the document was named.
  int seen[3] = {0, 0, 0};
  int document_only = 0;
  for (int trial = 0; trial < 300; ++trial) {
    Document after = before;
    const int edits = 1 + static_cast<int>(dice() % 4);
    for (int i = 0; i < edits; ++i) editor.edit(after);
    const auto fast = receipt_delta::lists(before, after);
    ASSERT_EQ(text_of(fast), text_of(receipt_lists_reference::lists(before, after))) << "trial " << trial;
    for (int l = 0; l < 3; ++l) seen[l] += fast[l].second.as_array().empty() ? 0 : 1;
    document_only += fast[2].second.as_array().size() == 1 && fast[2].second.as_array()[0] == json::Value("doc-1");
    // Mostly go on from the edited version, so that sharing varies.
    if (dice() % 4 != 0) before = std::move(after);
    if (before.events->size() < 4 || before.measures.size() > 700) before = fixture();
  }
  // The edits reached every outcome, not just a few.
  EXPECT_GT(seen[0], 50);
  EXPECT_GT(seen[1], 50);
  EXPECT_GT(seen[2], 50);
  EXPECT_GT(document_only, 10);
}

}  // namespace
