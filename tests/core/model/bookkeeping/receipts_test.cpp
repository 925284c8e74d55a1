// Command receipts and their shared results (copy on write, member lookup,
// equality), their JSON forms, verbatim JSON fragments in every sink, and
// the caret of a new document.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "jobs/answer_cache/fingerprint.h"
#include "model/caret.h"
#include "model/receipts_json.h"
#include "model/verbatim_json.h"
#include "support/record_cases.h"

namespace {

using namespace record_cases;

json::Value parsed(std::string_view text) { return *json::parse(text); }

TEST(Receipts, MemberLookup) {
  const model::ReceiptResult object(parsed(R"({"ok":true,"n":[1]})"));
  EXPECT_EQ(object.member("ok"), json::Value(true));
  EXPECT_TRUE(object.member("missing").is_null());
  EXPECT_TRUE(model::ReceiptResult(parsed("[1,2]")).member("0").is_null());
  EXPECT_TRUE(model::ReceiptResult(json::Value(7)).member("ok").is_null());
  EXPECT_TRUE(model::ReceiptResult().value().is_null());
}

TEST(Receipts, WritesCopyFirstWhenShared) {
  model::ReceiptResult original(parsed(R"({"ok":true})"));
  model::ReceiptResult copy = original;
  EXPECT_EQ(&copy.value(), &original.value());  // shared, not duplicated

  *copy.member_mut("changed") = json::Value(1);
  EXPECT_EQ(copy.to_string(), R"({"changed":1,"ok":true})");
  EXPECT_EQ(original.to_string(), R"({"ok":true})");

  // A sole holder writes in place.
  const json::Value* before = &copy.value();
  *copy.member_mut("changed") = json::Value(2);
  EXPECT_EQ(&copy.value(), before);

  // Null becomes an object; a value that is neither has no members to write.
  model::ReceiptResult empty;
  ASSERT_NE(empty.member_mut("a"), nullptr);
  EXPECT_EQ(empty.to_string(), R"({"a":null})");
  model::ReceiptResult number(json::Value(3));
  model::ReceiptResult number_copy = number;
  EXPECT_EQ(number.member_mut("a"), nullptr);
  EXPECT_EQ(number.to_string(), "3");
  EXPECT_EQ(&number.value(), &number_copy.value());

  // to_value hands out an independent copy.
  json::Value out = original.to_value();
  out.as_object()["x"] = json::Value(0);
  EXPECT_EQ(original.to_string(), R"({"ok":true})");
}

TEST(Receipts, Equality) {
  model::ReceiptResult a(parsed(R"({"b":1,"a":[2.5]})"));
  model::ReceiptResult b(parsed(R"({"a":[2.5],"b":1})"));
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, a);
  EXPECT_EQ(a, parsed(R"({"a":[2.5],"b":1})"));
  EXPECT_FALSE(a == model::ReceiptResult(parsed(R"({"a":[2.5],"b":2})")));
  EXPECT_FALSE(a == parsed("null"));

  auto r1 = model::Receipt::make("{\"type\":\"x\"}", a);
  auto r2 = model::Receipt::make("{\"type\":\"x\"}", b);
  EXPECT_EQ(r1, r2);
  EXPECT_FALSE(r1 == model::Receipt::make("{}", a));
  model::Receipt shared = r1;
  EXPECT_EQ(shared.canonical.get(), r1.canonical.get());
}

// Copies made and dropped on many threads leave the original intact.
TEST(Receipts, CopiesAcrossThreads) {
  const model::ReceiptResult original(parsed(R"({"ok":true})"));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&original, t] {
      for (int i = 0; i < 1000; ++i) {
        model::ReceiptResult copy = original;
        *copy.member_mut("t") = json::Value(t);
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(original.to_string(), R"({"ok":true})");
}

TEST(Receipts, JsonForms) {
  const Case cases[] = {
      {&read_back<model::ReceiptResult>, "1.5", "1.5"},
      {&read_back<model::ReceiptResult>, R"({"ok":true,"a":1e2})", R"({"a":100.0,"ok":true})"},
      {&read_back<model::ReceiptResult>, "null", "null"},
      {&read_back<model::ReceiptResult>, "[1,", "EOF while parsing a value at line 1 column 3"},
  };
  run(cases);

  auto receipt = model::Receipt::make(R"({"type":"set_title"})", model::ReceiptResult(parsed(R"({"ok":true})")));
  EXPECT_EQ(records::to_json(receipt), R"({"canonical":"{\"type\":\"set_title\"}","result":{"ok":true}})");
  EXPECT_EQ(json::to_compact(records::to_value(receipt)), R"({"canonical":"{\"type\":\"set_title\"}","result":{"ok":true}})");
  EXPECT_EQ(records::to_json(model::Receipt{}), R"({"canonical":"","result":null})");
}

TEST(Verbatim, WrittenUnchangedInEverySink) {
  const model::Verbatim fragment{R"({"b":1,"a":[true]})"};
  EXPECT_EQ(records::to_json(fragment), fragment.text);
  EXPECT_EQ(json::to_compact(records::to_value(fragment)), R"({"a":[true],"b":1})");
  auto same = jobs::answer_cache::fingerprint(model::Verbatim{fragment.text});
  auto other = jobs::answer_cache::fingerprint(model::Verbatim{R"({"a":[true],"b":1})"});
  ASSERT_TRUE(same && other);
  EXPECT_EQ(*same, *jobs::answer_cache::fingerprint(fragment));
  EXPECT_NE(*same, *other);  // the text itself is hashed, not its meaning

  // Read back as the compact text of the value; a default fragment is valid JSON.
  EXPECT_EQ(read_back<model::Verbatim>(R"( { "b" : 1 , "a" : [ true ] } )"), R"({"a":[true],"b":1})");
  EXPECT_EQ(records::to_json(model::Verbatim{}), "null");
}

TEST(Caret, NewDocumentValues) {
  const model::Caret caret;
  EXPECT_EQ(caret, (model::Caret{"", "", "", rational::Rational{0, 1}, rational::Rational{1, 4}, 5}));
  model::Caret moved = caret;
  moved.octave = 4;
  EXPECT_FALSE(moved == caret);
}

}  // namespace
