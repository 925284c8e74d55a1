// The repair on reading of ties between two kit pieces, and the kit-piece
// rule it rests on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "persist/kit_tie_repair.h"
#include "persist/ties.h"

namespace {

using persisted_fixture::drum_score;
using persisted_fixture::wrapper_text;

model::Document decoded(const model::Document& d) {
  auto back = persist::decode_persisted_document(wrapper_text(d), "working document");
  EXPECT_TRUE(back) << back.error();
  return back ? std::move(*back) : model::Document{};
}

std::vector<std::string> tie_ids(const model::Document& d) {
  std::vector<std::string> ids;
  for (const auto& t : d.ties) ids.push_back(t.id);
  return ids;
}

json::Value row(std::string_view category, std::optional<std::string_view> message, std::uint64_t source,
                std::uint64_t imported, json::Value difference, bool reported) {
  json::Object o{{"category", json::Value(category)},
                 {"source_count", json::Value(static_cast<unsigned long long>(source))},
                 {"imported_count", json::Value(static_cast<unsigned long long>(imported))},
                 {"difference", std::move(difference)},
                 {"reported", json::Value(reported)}};
  if (message) o.insert_or_assign("message", json::Value(*message));
  return json::Value(std::move(o));
}

constexpr std::string_view kBrokenK1K3 =
    "converted_with_differences: bar m3, note k1: tie tk between two kit pieces broken on reopen";

TEST(KitPiecesDiffer, ComparesTheUnpitchedDisplaysOfTwoUnpitchedNotes) {
  model::Document d = drum_score();
  const model::Event& k1 = *d.event("k1");
  EXPECT_FALSE(persist::kit_pieces_differ(d, k1, "k2"));  // same display
  EXPECT_TRUE(persist::kit_pieces_differ(d, k1, "k3"));   // other step
  EXPECT_TRUE(persist::kit_pieces_differ(d, k1, "k4"));   // only one shows a display
  EXPECT_TRUE(persist::kit_pieces_differ(d, *d.event("k4"), "k1"));
  EXPECT_FALSE(persist::kit_pieces_differ(d, *d.event("k4"), "nowhere"));  // neither has one
  d.event_zudadava["k2"].unpitched_display->octave = 4;
  EXPECT_TRUE(persist::kit_pieces_differ(d, k1, "k2"));  // other octave
  // A pitched from-note is never a kit piece.
  EXPECT_FALSE(persist::kit_pieces_differ(d, *d.event("e10"), "k3"));
  // Without notation records nothing differs.
  d.event_zudadava.clear();
  EXPECT_FALSE(persist::kit_pieces_differ(d, *d.event("k1"), "k3"));
}

// Which ties survive a reopen: only a tie between two unpitched notes on
// different kit pieces, held pitches unlisted, is broken.
TEST(KitTieRepair, BreaksOnlyTiesBetweenDifferentKitPieces) {
  struct Case {
    std::string name;
    model::Tie tie;
    bool broken;
    void (*prepare)(model::Document&) = nullptr;
  };
  const std::vector<Case> cases = {
      {"different pieces", {"tk", "k1", "k3"}, true},
      {"same piece", {"tk", "k1", "k2"}, false},
      {"one without a display", {"tk", "k4", "k1"}, true},
      {"listed in tie_pitches", {"tk", "k1", "k3"}, false, [](model::Document& d) { d.tie_pitches["tk"] = {}; }},
      {"to-note has pitches", {"tk", "k1", "e10"}, false},
      {"from-note has pitches", {"tk", "e10", "k3"}, false},
      {"unknown from-event", {"tk", "gone", "k3"}, false},
      {"unknown to-event", {"tk", "k1", "gone"}, false},
      {"rest endpoint", {"tk", "k1", "k3"}, false,
       [](model::Document& d) { d.event_mut("k3")->kind = "rest"; }},
      {"no notation records", {"tk", "k4", "k1"}, false,
       [](model::Document& d) { d.event_zudadava.clear(); }},
  };
  for (const Case& c : cases) {
    model::Document d = drum_score();
    d.ties.push_back(c.tie);
    if (c.prepare) c.prepare(d);
    const model::Document back = decoded(d);
    if (c.broken) {
      EXPECT_EQ(tie_ids(back), std::vector<std::string>{"t1"}) << c.name;
      ASSERT_EQ(back.import_report.size(), 1u) << c.name;
    } else {
      EXPECT_EQ(back, decoded(d)) << c.name;
      EXPECT_EQ(records::to_json(back), records::to_json(d)) << c.name << ": unchanged";
    }
  }
}

TEST(KitTieRepair, NewRowCarriesTheMessageAndTheCounts) {
  model::Document d = drum_score();
  d.ties.push_back(model::Tie{"tk", "k1", "k3"});
  d.import_report.push_back(row("pitches", "kept", 3, 3, json::Value(0u), false));
  const model::Document back = decoded(d);
  ASSERT_EQ(back.import_report.size(), 2u);
  EXPECT_EQ(back.import_report[0], d.import_report[0]);
  EXPECT_EQ(back.import_report[1], row("degraded_ties", kBrokenK1K3, 1, 0, json::Value(1u), true));
}

TEST(KitTieRepair, ExistingRowGrowsInWalkOrder) {
  model::Document d = drum_score();
  d.ties = {model::Tie{"ta", "k4", "k2"}, model::Tie{"t1", "e10", "e11"}, model::Tie{"tb", "k1", "k3"}};
  const std::string first = "converted_with_differences: bar m2, note k4: tie ta between two kit pieces broken on reopen";
  const std::string second = "converted_with_differences: bar m3, note k1: tie tb between two kit pieces broken on reopen";
  struct Case {
    std::optional<std::string_view> old_message;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"earlier loss", "earlier loss; " + first + "; " + second},
      {"", first + "; " + second},
      {std::nullopt, first + "; " + second},
  };
  for (const Case& c : cases) {
    model::Document with_row = d;
    with_row.import_report = {row("pitches", "other", 1, 1, json::Value(0u), true),
                              row("degraded_ties", c.old_message, 5, 2, json::Value(-3), false),
                              row("degraded_ties", "second row stays", 1, 1, json::Value(0u), true)};
    const model::Document back = decoded(with_row);
    EXPECT_EQ(tie_ids(back), std::vector<std::string>{"t1"});
    ASSERT_EQ(back.import_report.size(), 3u);
    EXPECT_EQ(back.import_report[1], row("degraded_ties", c.expected, 7, 2, json::Value(-1), false))
        << (c.old_message ? *c.old_message : "absent");
    EXPECT_EQ(back.import_report[2], with_row.import_report[2]);
  }
}

TEST(KitTieRepair, EveryTieSharingABrokenIdGoes) {
  model::Document d = drum_score();
  d.ties = {model::Tie{"tk", "k1", "k2"}, model::Tie{"t1", "e10", "e11"}, model::Tie{"tk", "k1", "k3"}};
  const model::Document back = decoded(d);
  EXPECT_EQ(tie_ids(back), std::vector<std::string>{"t1"});
  ASSERT_EQ(back.import_report.size(), 1u);
  EXPECT_EQ(back.import_report[0].get("source_count")->as_unsigned(), 1u);
}

TEST(KitTieRepair, CountsStopAtTheirLimitInsteadOfWrapping) {
  model::Document d = drum_score();
  d.ties.push_back(model::Tie{"tk", "k1", "k3"});
  d.import_report.push_back(
      row("degraded_ties", "m", UINT64_MAX, 0, json::Value(static_cast<unsigned long long>(UINT64_MAX)), true));
  ASSERT_EQ(persist::repair_kit_piece_ties(d), 1u);
  EXPECT_EQ(d.import_report[0].get("source_count")->as_unsigned(), UINT64_MAX);
  EXPECT_EQ(d.import_report[0].get("difference")->as_unsigned(), UINT64_MAX);
}

}  // namespace
