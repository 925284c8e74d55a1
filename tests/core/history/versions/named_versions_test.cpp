// Named versions: creation with its label, identity and source rules, the
// summary, reading a version back, and the two forms of inspection.

#include <gtest/gtest.h>

#include <string>

#include "core/history/snapshots/snapshot_fixture.h"
#include "history/named_versions.h"
#include "history/storage_digest.h"
#include "json/writer.h"
#include "model/score_slice.h"

namespace {

using snapshot_fixture::clean_score;
using snapshot_fixture::on_fresh_thread;

history::HistoryFault fault(const char* code, const char* message) { return {code, message}; }

json::Value ref(const char* source, const char* digest) {
  return json::Object{{"digest", json::Value(digest)}, {"source_id", json::Value(source)}};
}

std::string repeat(std::string_view piece, int n) {
  std::string out;
  for (int k = 0; k < n; ++k) out += piece;
  return out;
}

TEST(NamedVersions, LabelRules) {
  const history::HistoryFault refused = fault("schema_invalid", "milestone label must contain 1..256 characters");
  struct Case {
    const char* name;
    std::string label;
    bool accepted;
  } cases[] = {
      {"256 characters", std::string(256, 'a'), true},
      {"257 characters", std::string(257, 'a'), false},
      {"256 two-byte characters", repeat("é", 256), true},
      {"257 two-byte characters", repeat("é", 257), false},
      {"empty", "", false},
      {"spaces only", "   ", false},
      {"Unicode spaces only", "\u3000\u00a0\t", false},
      {"a word between spaces", "  Draft  ", true},
      {"a huge label", std::string(1 << 22, 'x'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model::Document d = clean_score();
    auto made = history::create_named_version(d, "v1", c.label, json::Array{});
    if (!c.accepted) {
      ASSERT_FALSE(made);
      EXPECT_EQ(made.error(), refused);
      EXPECT_TRUE(d.history.named_versions.empty());
      continue;
    }
    ASSERT_TRUE(made) << made.error();
    // Stored as received, not trimmed.
    EXPECT_EQ(d.history.named_versions.at("v1").label, c.label);
    EXPECT_EQ(made->get("label")->as_string(), c.label);
  }
}

TEST(NamedVersions, RefusalsBeforeAnythingIsCaptured) {
  model::Document d = clean_score();
  auto not_array = history::create_named_version(d, "v1", "Draft", json::Value("src"));
  ASSERT_FALSE(not_array);
  EXPECT_EQ(not_array.error(), fault("schema_invalid", "source_refs must be an array"));

  ASSERT_TRUE(history::create_named_version(d, "v1", "Draft", json::Array{}));
  const history::NamedVersion first = d.history.named_versions.at("v1");
  d.title = "Changed since";
  auto again = history::create_named_version(d, "v1", "Other", json::Array{});
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), fault("command_id_collision", "milestone identity already exists"));
  EXPECT_EQ(d.history.named_versions.at("v1"), first);
  EXPECT_EQ(d.history.named_versions.at("v1").label, "Draft");
}

TEST(NamedVersions, SourceReferencesNameEachSourceOnce) {
  model::Document d = clean_score();
  d.original_provenance.source_id = "import-1";
  d.original_provenance.source_digest = "d1";
  for (model::SharedEvent& e : d.events.write()) {
    e.write().provenance.source_id = "take-2";
    e.write().provenance.source_digest = "d2";
  }
  // The caller's copy of the score's own source keeps it from being added twice.
  json::Array given{ref("import-1", "d1"), json::Value("note from the caller")};
  auto made = history::create_named_version(d, "v1", "Draft", given);
  ASSERT_TRUE(made) << made.error();
  const json::Value expected = json::Array{ref("import-1", "d1"), json::Value("note from the caller"),
                                           ref("take-2", "d2")};
  EXPECT_EQ(d.history.named_versions.at("v1").source_refs, expected);
  EXPECT_EQ(*made->get("source_refs"), expected);

  // Without refs, only what the document names; user provenance names nothing.
  model::Document plain = clean_score();
  auto bare = history::create_named_version(plain, "v1", "Draft", json::Array{});
  ASSERT_TRUE(bare);
  EXPECT_EQ(*bare->get("source_refs"), json::Value(json::Array{}));
}

TEST(NamedVersions, SummaryDescribesTheSnapshot) {
  model::Document d = clean_score();
  auto made = history::create_named_version(d, "v1", "Draft", json::Array{});
  ASSERT_TRUE(made);
  const history::NamedVersion& version = d.history.named_versions.at("v1");
  std::uint64_t deflated = 0;
  for (const auto& chunk : *version.snapshot.chunks) deflated += chunk->deflate().size();
  const json::Value expected = json::Object{
      {"compressed_bytes", json::Value(deflated)},
      {"digest", json::Value(version.snapshot.digest)},
      {"id", json::Value("v1")},
      {"label", json::Value("Draft")},
      {"revision", json::Value(d.revision)},
      {"source_refs", json::Array{}},
      {"uncompressed_bytes", json::Value(version.snapshot.raw_bytes)},
  };
  EXPECT_EQ(*made, expected);
  EXPECT_EQ(history::NamedVersion::summary(version), expected);
  EXPECT_EQ(version.snapshot.digest.size(), 64u);
  EXPECT_GT(version.snapshot.raw_bytes, 0u);
}

TEST(NamedVersions, StateReadsTheVersionBack) {
  model::Document d = clean_score();
  ASSERT_TRUE(history::create_named_version(d, "v1", "Draft", json::Array{}));
  const model::Document at_creation = d;
  d.title = "Later title";
  d.events.write().erase(d.events.write().begin());

  auto state = history::named_version_state(d, "v1");
  ASSERT_TRUE(state) << state.error();
  EXPECT_EQ(state->title, at_creation.title);
  EXPECT_EQ(state->events, at_creation.events);

  auto missing = history::named_version_state(d, "v2");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), fault("missing_target", "named milestone does not exist"));

  d.document_id = "another-score";
  auto foreign = history::named_version_state(d, "v1");
  ASSERT_FALSE(foreign);
  EXPECT_EQ(foreign.error(), fault("invalid_history", "history document identity differs from live score"));
}

TEST(NamedVersions, InspectingTheWholeHistory) {
  on_fresh_thread([] {
    model::Document d = clean_score();
    d.receipts.emplace("c1", model::Receipt::make("{}", model::ReceiptResult(json::Value("ok"))));
    d.history.tombstones.emplace("old", std::string(64, 'a'));
    auto empty = history::inspect_named_version(d, "");
    ASSERT_TRUE(empty) << empty.error();
    const json::Value expected = json::Object{
        {"groups_retained", json::Value(0)},
        {"lifetime_tombstones", json::Value(1)},
        {"retained_receipts", json::Value(1)},
        {"storage_digest", json::Value(history::storage_digest_uncached(d, history::held_of(d)))},
        {"versions", json::Array{}},
    };
    EXPECT_EQ(*empty, expected);

    ASSERT_TRUE(history::create_named_version(d, "v2", "Second", json::Array{}));
    ASSERT_TRUE(history::create_named_version(d, "v1", "First", json::Array{}));
    const std::uint64_t computed = history::storage_digest_computations();
    auto first = history::inspect_named_version(d, "");
    auto second = history::inspect_named_version(d, "");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(history::storage_digest_computations(), computed + 1);  // the second is remembered
    EXPECT_EQ(*first, *second);
    const auto& versions = first->get("versions")->as_array();
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[0], history::NamedVersion::summary(d.history.named_versions.at("v1")));
    EXPECT_EQ(versions[1], history::NamedVersion::summary(d.history.named_versions.at("v2")));
    EXPECT_NE(first->get("storage_digest")->as_string(), empty->get("storage_digest")->as_string());
  });
}

TEST(NamedVersions, TheInspectedDigestIgnoresReceiptOrderButNotReceipts) {
  on_fresh_thread([] {
    auto receipt = [](int k, const char* status) {
      return model::Receipt::make(fmt::format("{{\"k\":{}}}", k),
                                  model::ReceiptResult(json::Object{{"status", json::Value(status)}}));
    };
    model::Document a = clean_score();
    model::Document b = clean_score();
    for (int k = 0; k < 30; ++k) a.receipts.emplace(fmt::format("c{}", k), receipt(k, "applied"));
    for (int k = 29; k >= 0; --k) b.receipts.emplace(fmt::format("c{}", k), receipt(k, "applied"));
    auto digest = [](const model::Document& d) {
      return history::inspect_named_version(d, "")->get("storage_digest")->as_string();
    };
    const std::string of_a = digest(a);
    EXPECT_EQ(digest(b), of_a);
    b.receipts.at("c7") = receipt(7, "rejected");
    EXPECT_NE(digest(b), of_a);
  });
}

TEST(NamedVersions, InspectingOneVersion) {
  model::Document d = clean_score();
  ASSERT_TRUE(history::create_named_version(d, "v1", "Draft", json::Array{}));
  const json::Value slice = model::to_score_slice(d);
  d.title = "Later title";
  const model::Document before = d;
  auto one = history::inspect_named_version(d, "v1");
  ASSERT_TRUE(one) << one.error();
  EXPECT_EQ(*one->get("score_slice"), slice);
  EXPECT_EQ(*one->get("version"), history::NamedVersion::summary(d.history.named_versions.at("v1")));
  EXPECT_EQ(d, before);

  auto missing = history::inspect_named_version(d, "nope");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), fault("missing_target", "named milestone does not exist"));
}

}  // namespace
