#include <gtest/gtest.h>

#include <variant>

#include "command/receipts.h"
#include "command/result.h"
#include "core/model/document/fixture.h"
#include "json/writer.h"

namespace {

const std::string kDigestA(64, 'a');
const std::string kDigestB(64, 'b');

TEST(StoreReceipt, DigestOnBothCopiesAndTheLaterReceiptWins) {
  model::Document doc = document_fixture::small_score();
  json::Value first = command::result_ok("c1", "applied", 0, 1, {"e10"});
  first.as_object().insert_or_assign("command_digest", json::Value("stale"));
  command::store_receipt(doc, "c1", R"({"first":1})", first, kDigestA);
  EXPECT_EQ(first.get("command_digest")->as_string(), kDigestA);
  ASSERT_EQ(doc.receipts.count("c1"), 1u);
  EXPECT_EQ(doc.receipts.at("c1").result.member("command_digest").as_string(), kDigestA);

  json::Value second = command::result_ok("c1", "no_op", 1, 1, {});
  command::store_receipt(doc, "c1", R"({"second":1})", second, kDigestB);
  const model::Receipt& stored = doc.receipts.at("c1");
  EXPECT_EQ(stored.canonical_text(), R"({"second":1})");
  EXPECT_EQ(stored.result.value(), second);
  EXPECT_EQ(doc.receipts.size(), 1u);

  // The stored result is a copy: later changes to the caller's value stay out.
  second.as_object().insert_or_assign("status", json::Value("changed"));
  EXPECT_EQ(stored.result.member("status").as_string(), "no_op");
}

TEST(ContentDigest, IgnoresOnlyTheRevision) {
  const model::Document base = document_fixture::small_score();
  const auto digest = command::content_digest(base);
  ASSERT_TRUE(digest.has_value());
  EXPECT_EQ(digest->size(), 64u);
  EXPECT_EQ(digest->find_first_not_of("0123456789abcdef"), std::string::npos);

  model::Document bumped = base;
  bumped.revision = base.revision + 41;
  EXPECT_EQ(command::content_digest(bumped).value(), *digest);

  model::Document retitled = base;
  retitled.title = "Study II";
  EXPECT_NE(command::content_digest(retitled).value(), *digest);

  model::Document moved = base;
  moved.events.write()[0].write().pitches[0].octave += 1;
  EXPECT_NE(command::content_digest(moved).value(), *digest);
}

TEST(Unmoved, RevisionBumpAloneIsNoOp) {
  const model::Document base = document_fixture::small_score();
  const std::string before = *command::content_digest(base);

  model::Document bumped = base;
  bumped.revision += 1;
  auto same = command::unmoved(bumped, before, {"e10"});
  ASSERT_TRUE(same.has_value());
  EXPECT_EQ(same->status, "no_op");
  EXPECT_TRUE(same->affected_ids.empty());

  model::Document changed = base;
  changed.composer = "Someone";
  auto moved = command::unmoved(changed, before, {"e10", "e11"});
  ASSERT_TRUE(moved.has_value());
  EXPECT_EQ(moved->status, "applied");
  EXPECT_EQ(moved->affected_ids, (std::vector<std::string>{"e10", "e11"}));
}

}  // namespace
