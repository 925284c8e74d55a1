// The rules between the in-memory history and its tables, checked on a sound
// history and on one broken in each way that matters.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "history_state/hex.h"
#include "history/invariants.h"
#include "history/tables.h"

namespace {

std::string digest_text(char c) { return std::string(64, c); }
std::string blob_literal(char c) { return "x'" + std::string(64, c) + "'"; }

// A sound stored history: one single-chunk payload (a) and two manifests
// (b, c) that share chunk 2; an undo entry, two groups, a named version and
// a tombstone. Foreign keys stay off so that the cases can break references.
class StoredInvariants : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = sqlite::Connection::open_in_memory();
    ASSERT_TRUE(opened.has_value());
    db_ = std::make_unique<sqlite::Connection>(std::move(*opened));
    ASSERT_TRUE(history::create_tables(*db_).has_value());
    const std::string manifest_b = "x'" + std::string(64, '1') + std::string(64, '2') + "'";
    const std::string manifest_c = "x'" + std::string(64, '2') + std::string(64, '3') + "'";
    run("CREATE TABLE command_receipts (command_id TEXT PRIMARY KEY, canonical TEXT NOT NULL, result_json TEXT NOT NULL);"
        "INSERT INTO command_receipts VALUES ('live','{}','{}');"
        "INSERT INTO history_payloads VALUES ('" + digest_text('a') + "',1,'doc',1,10,0,x'0102'),"
        "('" + digest_text('b') + "',3,'doc',2,20,0," + manifest_b + "),"
        "('" + digest_text('c') + "',3,'doc',3,20,0," + manifest_c + ");"
        "INSERT INTO history_chunks VALUES (" + blob_literal('1') + ",10,x'01'),(" + blob_literal('2') + ",10,x'02'),"
        "(" + blob_literal('3') + ",10,x'03');"
        "INSERT INTO history_stack_entries VALUES ('undo','g1',0,'" + digest_text('a') + "');"
        "INSERT INTO history_groups VALUES ('g1',2,'" + digest_text('a') + "','" + digest_text('b') + "'),"
        "('g2',3,'" + digest_text('b') + "','" + digest_text('c') + "');"
        "INSERT INTO history_named_versions VALUES ('v','Draft','" + digest_text('c') + "','[]');"
        "INSERT INTO history_tombstones VALUES ('expired','" + digest_text('d') + "');"
        "INSERT INTO history_format VALUES (1,3);");
  }
  void run(const std::string& sql) { ASSERT_TRUE(db_->execute_batch(sql).has_value()) << sql; }

  std::unique_ptr<sqlite::Connection> db_;
};

TEST_F(StoredInvariants, SoundHistoryPasses) {
  EXPECT_EQ(history::check_stored_references(*db_, "doc"), history::Result<void>());
  EXPECT_EQ(history::check_stored_collected(*db_), history::Result<void>());
}

TEST_F(StoredInvariants, EmptyHistoryWithVersionOnePasses) {
  run("DELETE FROM history_stack_entries; DELETE FROM history_groups; DELETE FROM history_named_versions;"
      "DELETE FROM history_payloads; DELETE FROM history_chunks; UPDATE history_format SET version=1;");
  EXPECT_EQ(history::check_stored_references(*db_, "doc"), history::Result<void>());
  EXPECT_EQ(history::check_stored_collected(*db_), history::Result<void>());
}

TEST_F(StoredInvariants, EachBrokenRuleIsNamed) {
  enum class Check { References, Collected };
  const struct {
    std::string breakage;
    Check check;
    std::string message;
  } cases[] = {
      {"DELETE FROM history_payloads WHERE revision=1", Check::References,
       "missing history payload " + digest_text('a')},
      {"DELETE FROM history_chunks WHERE digest=" + blob_literal('3'), Check::References,
       "missing history chunk " + digest_text('3')},
      {"UPDATE history_payloads SET deflate=substr(deflate,2) WHERE revision=2", Check::References,
       "history manifest is not a list of chunk digests"},
      {"UPDATE history_payloads SET format=4 WHERE revision=2", Check::References, "unsupported history payload format"},
      {"UPDATE history_stack_entries SET digest='A'; UPDATE history_groups SET before_digest='A' WHERE command_id='g1';"
       "UPDATE history_payloads SET digest='A' WHERE revision=1",
       Check::References, "history_payloads.digest: not 64 hex digits"},
      {"UPDATE history_payloads SET document_id='other' WHERE revision=3", Check::References,
       "history payload " + digest_text('c') + " belongs to document other"},
      {"UPDATE history_groups SET sequence=4 WHERE command_id='g2'", Check::References,
       "applied group revision order differs"},
      {"UPDATE history_payloads SET revision=2 WHERE revision=1", Check::References,
       "applied group revision order differs"},
      {"UPDATE history_tombstones SET digest=upper(digest)", Check::References, "invalid lifetime command digest"},
      {"UPDATE history_tombstones SET digest=substr(digest,2)", Check::References, "invalid lifetime command digest"},
      {"INSERT INTO command_receipts VALUES ('expired','{}','{}')", Check::References,
       "expired ID still has a live receipt"},
      {"INSERT INTO history_payloads VALUES ('" + digest_text('e') + "',1,'doc',9,1,0,x'00')", Check::Collected,
       "unreferenced history payload " + digest_text('e')},
      {"INSERT INTO history_chunks VALUES (" + blob_literal('4') + ",1,x'00')", Check::Collected,
       "unreferenced history chunk " + digest_text('4')},
      {"UPDATE history_format SET version=1", Check::Collected,
       "history_format.version differs from the largest stored payload format"},
      {"DELETE FROM history_format", Check::Collected,
       "history_format.version differs from the largest stored payload format"},
  };
  for (const auto& c : cases) {
    SetUp();
    run(c.breakage);
    const auto result =
        c.check == Check::References ? history::check_stored_references(*db_, "doc") : history::check_stored_collected(*db_);
    ASSERT_FALSE(result.has_value()) << c.breakage;
    EXPECT_EQ(result.error(), (history::HistoryFault{"invalid_history", c.message})) << c.breakage;
  }
}

TEST_F(StoredInvariants, DeletingOnePayloadOfASharedChunkKeepsItNamed) {
  run("DELETE FROM history_named_versions; DELETE FROM history_groups WHERE command_id='g2';"
      "DELETE FROM history_payloads WHERE revision=3;");
  // Chunk 2 is still named by payload b; only chunk 3 lost its last manifest.
  const auto result = history::check_stored_collected(*db_);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().message, "unreferenced history chunk " + digest_text('3'));
}

TEST(StoredInvariantsWithoutTables, AreAStorageFailure) {
  auto db = sqlite::Connection::open_in_memory();
  const auto result = history::check_stored_references(*db, "doc");
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().code, "storage_failure");
  EXPECT_TRUE(result.error().message.starts_with("history SQLite: no such table: ")) << result.error().message;
}

history::Snapshot snapshot_at(std::uint64_t revision, std::string document_id = "doc") {
  history::Snapshot made;
  made.document_id = std::move(document_id);
  made.digest = history::hex(history::Digest32{static_cast<std::uint8_t>(revision)});
  made.revision = revision;
  return made;
}

TEST(RuntimeInvariants, SoundHistoryPassesAndEachBrokenRuleIsNamed) {
  std::vector<model::HistoryEntry> undo{{"c1", snapshot_at(1)}};
  history::HistoryState sound;
  sound.applied_groups = {{"c1", snapshot_at(1), snapshot_at(2)}, {"c2", snapshot_at(2), snapshot_at(3)}};
  sound.named_versions["v"] = {"v", "Draft", snapshot_at(3), json::Array{}};
  sound.tombstones["old"] = digest_text('f');
  const history::HasReceipt has_receipt = [](std::string_view id) { return id == "live"; };
  EXPECT_EQ(history::check_runtime("doc", undo, {}, sound, has_receipt), history::Result<void>());

  const struct {
    std::function<void(std::vector<model::HistoryEntry>&, history::HistoryState&)> breakage;
    const char* message;
  } cases[] = {
      {[](auto& u, auto&) { u.push_back({"c9", snapshot_at(9, "other")}); },
       "history document identity differs from live score"},
      {[](auto&, auto& s) { s.applied_groups[1].after.document_id = "other"; },
       "history document identity differs from live score"},
      {[](auto&, auto& s) { s.named_versions["v"].snapshot.document_id = "other"; },
       "history document identity differs from live score"},
      {[](auto&, auto& s) { s.applied_groups[1].after = snapshot_at(2); }, "applied group revision order differs"},
      {[](auto&, auto& s) { s.applied_groups.push_back({"c3", snapshot_at(1), snapshot_at(3)}); },
       "applied group sequence is not unique"},
      {[](auto&, auto& s) { s.named_versions["w"] = s.named_versions["v"]; }, "named version id differs from its key"},
      {[](auto&, auto& s) { s.named_versions["v"].source_refs = json::Value("[]"); },
       "named version source_refs is not an array"},
      {[](auto&, auto& s) { s.tombstones["old"] = digest_text('F'); }, "invalid lifetime command digest"},
      {[](auto&, auto& s) { s.tombstones["live"] = digest_text('0'); }, "expired ID still has a live receipt"},
  };
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    auto entries = undo;
    auto state = sound;
    cases[k].breakage(entries, state);
    const auto result = history::check_runtime("doc", entries, {}, state, has_receipt);
    ASSERT_FALSE(result.has_value()) << k;
    EXPECT_EQ(result.error(), (history::HistoryFault{"invalid_history", cases[k].message})) << k;
  }
}

}  // namespace
