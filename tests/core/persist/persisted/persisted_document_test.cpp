// The stored document text: the written wrapper, both readable forms, the
// refusals in their order, and the round trip.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "fixture.h"

namespace {

using persisted_fixture::bare_text;
using persisted_fixture::insert_member;
using persisted_fixture::small_score;
using persisted_fixture::wrapper_text;

constexpr std::string_view kLabel = "score snapshot";

std::string decode_error(std::string_view text) {
  auto d = persist::decode_persisted_document(text, kLabel);
  return d ? std::string("decoded") : d.error();
}

TEST(PersistedDocument, WrittenTextIsThePrefixTheDocumentAndABrace) {
  const model::Document d = small_score();
  auto text = persist::serialize_persisted_document(d);
  ASSERT_TRUE(text) << text.error();
  ASSERT_EQ(persist::kStoredDocumentPrefix.size(), 31u);
  EXPECT_EQ(*text, wrapper_text(d));
  EXPECT_TRUE(text->starts_with(R"({"history_format":1,"document":{"document_id":"doc-1",)"));
}

TEST(PersistedDocument, WrapperAndBareFormsDecodeToTheSameDocument) {
  const model::Document d = small_score();
  auto from_wrapper = persist::decode_persisted_document(wrapper_text(d), kLabel);
  auto from_bare = persist::decode_persisted_document(bare_text(d), kLabel);
  ASSERT_TRUE(from_wrapper) << from_wrapper.error();
  ASSERT_TRUE(from_bare) << from_bare.error();
  EXPECT_EQ(*from_wrapper, *from_bare);
  EXPECT_EQ(bare_text(*from_wrapper), bare_text(d));
  // Whitespace around the value is allowed in both forms.
  EXPECT_TRUE(persist::decode_persisted_document(" \t\r\n" + wrapper_text(d) + "\n", kLabel));
  EXPECT_TRUE(persist::decode_persisted_document(bare_text(d) + "\r\n\t ", kLabel));
}

TEST(PersistedDocument, SerializeDecodeRoundTripIsByteForByte) {
  model::Document d = small_score();
  d.import_report.push_back(json::Value(json::Object{{"category", json::Value("pitches")}}));
  d.title = "Étude \"2\"";
  auto first = persist::serialize_persisted_document(d);
  ASSERT_TRUE(first);
  auto back = persist::decode_persisted_document(*first, kLabel);
  ASSERT_TRUE(back) << back.error();
  auto second = persist::serialize_persisted_document(*back);
  ASSERT_TRUE(second);
  EXPECT_EQ(*second, *first);
}

TEST(PersistedDocument, HeaderPreReadSkipsEverythingButTheFormat) {
  const std::string wrapped = wrapper_text(small_score());
  auto header = persist::read_stored_header(wrapped);
  ASSERT_TRUE(header) << header.error().to_string();
  EXPECT_EQ(header->history_format, 1u);
  auto bare = persist::read_stored_header(bare_text(small_score()));
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->history_format);
  auto null_format = persist::read_stored_header(R"({"x":[{"y":null}],"history_format":null})");
  ASSERT_TRUE(null_format);
  EXPECT_FALSE(null_format->history_format);
}

struct Refusal {
  std::string name;
  std::string text;
  std::string message;
};

TEST(PersistedDocument, RefusesEveryFaultWithItsMessage) {
  const std::string doc = bare_text(small_score());
  const std::string wrapped = wrapper_text(small_score());
  const std::string in_doc = R"({"history_format":1,"document":)";
  const std::vector<Refusal> cases = {
      {"empty", "", "decode score snapshot: EOF while parsing a value at line 1 column 0"},
      {"malformed", R"({"history_format":1,"document":{]})",
       "decode score snapshot: key must be a string at line 1 column 33"},
      {"truncated", wrapped.substr(0, 100), "decode score snapshot: EOF while parsing an object at line 1 column 100"},
      {"format as text", R"({"history_format":"1","document":{}})",
       "decode score snapshot: invalid type: string \"1\", expected u32 at line 1 column 21"},
      {"format repeated after the document", in_doc + doc + R"(,"history_format":1})",
       "decode score snapshot: duplicate field `history_format` at line 1 column 6847"},
      {"format negative", R"({"history_format":-1,"document":{}})",
       "decode score snapshot: invalid value: integer `-1`, expected u32 at line 1 column 20"},
      {"format fractional", R"({"history_format":1.0,"document":{}})",
       "decode score snapshot: invalid type: floating point `1.0`, expected u32 at line 1 column 21"},
      {"format above 32 bits", R"({"history_format":4294967296,"document":{}})",
       "decode score snapshot: invalid value: integer `4294967296`, expected u32 at line 1 column 28"},
      {"format repeated", R"({"history_format":1,"history_format":1,"document":{}})",
       "decode score snapshot: duplicate field `history_format` at line 1 column 36"},
      {"document repeated", in_doc + doc + ",\"document\":" + doc + "}",
       "decode score snapshot: duplicate field `document` at line 1 column 6841"},
      {"document missing", R"({"history_format":1})",
       "decode score snapshot: missing field `document` at line 1 column 20"},
      {"document not an object", R"({"history_format":1,"document":"x"})",
       "decode score snapshot: invalid type: string \"x\", expected struct Document at line 1 column 34"},
      {"second value", wrapped + "{}", "decode score snapshot: trailing characters at line 1 column 6832"},
      {"second value after bare", doc + " 1", "decode score snapshot: trailing characters at line 1 column 6801"},
      {"form feed is not whitespace", wrapped + "\f", "decode score snapshot: trailing characters at line 1 column 6832"},
      {"not UTF-8 in a text", insert_member(wrapped, in_doc.size(), "\"title\":\"a\xff\""),
       "decode score snapshot: invalid unicode code point at line 1 column 44"},
      {"not UTF-8 in a skipped key", insert_member(doc, 0, "\"\xc3\x28\":1"),
       "decode score snapshot: invalid unicode code point at line 1 column 5"},
  };
  for (const Refusal& c : cases) EXPECT_EQ(decode_error(c.text), c.message) << c.name;
}

// The header is read before the document: a syntax fault anywhere outranks a
// fault of the document's content found earlier in the text, and a
// `history_format` anywhere at the top makes the text a wrapper.
TEST(PersistedDocument, HeaderFaultsComeBeforeDocumentFaults) {
  const std::string doc = bare_text(small_score());
  const std::vector<Refusal> cases = {
      {"wrapper: wrong type, then bad syntax", R"({"history_format":1,"document":{"document_id":5},"x":]})",
       "decode score snapshot: expected value at line 1 column 54"},
      {"bare: wrong type, then bad syntax", R"({"document_id":5,"x":tru})", "decode score snapshot: expected ident at line 1 column 25"},
      {"bare: wrong type, then a bad format", R"({"document_id":5,"history_format":-1})", "decode score snapshot: invalid value: integer `-1`, expected u32 at line 1 column 36"},
      {"bare text with a format", insert_member(doc, 0, R"("history_format":1)"), "decode score snapshot: missing field `document` at line 1 column 6818"},
      {"not an object", "[1]", "decode score snapshot: invalid length 1, expected struct StoredDocument with 2 elements at line 1 column 3"},
      {"a bare number", " 7 ", "decode score snapshot: invalid type: integer `7`, expected struct Header at line 1 column 2"},
  };
  for (const Refusal& c : cases) EXPECT_EQ(decode_error(c.text), c.message) << c.name;
}

TEST(PersistedDocument, UnsupportedFormatIsRefusedWithoutLabelButAfterStrayKeys) {
  const std::string doc = bare_text(small_score());
  EXPECT_EQ(decode_error(R"({"history_format":2,"document":)" + doc + "}"), "unsupported history document format 2");
  EXPECT_EQ(decode_error(R"({"history_format":4294967295,"document":)" + doc + "}"),
            "unsupported history document format 4294967295");
  EXPECT_EQ(decode_error(R"({"document":)" + doc + R"(,"history_format":0})"), "unsupported history document format 0");
  // Both faults: the stray key wins.
  EXPECT_EQ(decode_error(R"({"history_format":2,"note":"x","document":)" + doc + "}"),
            "incompatible_document_fields: score snapshot: note");
}

TEST(PersistedDocument, NullFormatReadsAsBareAndTheKeyIsStray) {
  const std::string doc = bare_text(small_score());
  EXPECT_EQ(decode_error(insert_member(doc, 0, R"("history_format":null)")),
            "incompatible_document_fields: score snapshot: history_format");
  // A wrapper whose format is null is read as a bare document, which it is not.
  EXPECT_EQ(decode_error(R"({"history_format":null,"document":)" + doc + "}"),
            "decode score snapshot: missing field `document_id` at line 1 column 6834");
}

// Keys no field takes, at any depth, listed sorted with the form's prefix.
TEST(PersistedDocument, StrayKeysAreListedByPathInByteOrder) {
  model::Document d = small_score();
  d.chord_playback.emplace();
  const std::string doc = bare_text(d);
  const std::size_t third_measure = doc.find(R"({"id":"m3")");
  const std::size_t first_event = doc.find(R"({"id":"e10")");
  const std::size_t chord_playback = doc.find(R"("chord_playback":{)") + std::string_view(R"("chord_playback":)").size();
  ASSERT_NE(third_measure, std::string::npos);
  ASSERT_NE(first_event, std::string::npos);
  ASSERT_NE(chord_playback, std::string::npos);

  std::string bare = insert_member(doc, chord_playback, R"("zz":{"deep":[1,{"q":2}]})");
  bare = insert_member(bare, first_event, R"("Z":0)");
  bare = insert_member(bare, third_measure, R"("x":true)");
  bare = insert_member(bare, 0, R"("Z":0)");
  EXPECT_EQ(decode_error(bare),
            "incompatible_document_fields: score snapshot: Z, chord_playback.?.zz, events.0.Z, measures.2.x");
  EXPECT_EQ(decode_error(R"({"history_format":1,"note":[],"document":)" + bare + "}"),
            "incompatible_document_fields: score snapshot: document.Z, document.chord_playback.?.zz, "
            "document.events.0.Z, document.measures.2.x, note");
}

TEST(PersistedDocument, DeepNestingFailsWithoutCrashing) {
  const std::string doc = bare_text(small_score());
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // Skipped values spend no nesting budget: the key is only stray.
  EXPECT_EQ(decode_error(insert_member(doc, 0, "\"deep\":" + deep)),
            "incompatible_document_fields: score snapshot: deep");
  // A value the document keeps runs out of it.
  const std::size_t report = doc.find(R"("import_report":[)");
  ASSERT_NE(report, std::string::npos);
  std::string kept = doc;
  kept.insert(report + std::string_view(R"("import_report":[)").size(), deep);
  EXPECT_EQ(decode_error(kept), "decode score snapshot: recursion limit exceeded at line 1 column 6923");
  // Unclosed: the end of the text is found without recursion.
  EXPECT_EQ(decode_error(R"({"history_format":1,"document":)" + std::string(1000000, '[')),
            "decode score snapshot: EOF while parsing a list at line 1 column 1000031");
}

}  // namespace
