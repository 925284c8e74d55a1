// Bad input read three ways must fail alike: the value-tree parse (with its
// own quick steps), a plain walk over the reader's token steps, and, for the
// position, a count of lines and columns byte by byte up to the offset where
// the walk stopped. The inputs are the fuzz seeds, a few richer documents,
// and every truncation and many one-byte changes of them.

#include <gtest/gtest.h>
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "json/reader.h"
#include "support/broken_texts.h"

namespace {

// Line and column of an offset, counted the obvious way.
std::string reference_position(std::string_view text, std::size_t offset) {
  std::uint64_t line = 1, column = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 0;
    } else {
      ++column;
    }
  }
  return fmt::format("at line {} column {}", line, column);
}

// One value through the reader's token steps, nothing built.
json::Result<void> walk(json::Reader& r) {
  const int c = r.peek_ws();
  if (c == -1) return std::unexpected(r.peek_error("EOF while parsing a value"));
  auto fail_of = [](auto&& result) -> json::Result<void> {
    if (!result) return std::unexpected(std::move(result.error()));
    return {};
  };
  switch (c) {
    case 'n': r.eat(); return r.parse_ident("ull");
    case 't': r.eat(); return r.parse_ident("rue");
    case 'f': r.eat(); return r.parse_ident("alse");
    case '"': r.eat(); return fail_of(r.parse_string());
    case '-': r.eat(); return fail_of(r.parse_number(false));
    case '[':
    case '{': {
      if (auto e = r.enter(); !e) return e;
      r.eat();
      json::Result<void> body;
      bool first = true;
      for (;;) {
        auto more = c == '[' ? r.has_next_element(first) : r.has_next_key(first);
        if (!more) {
          body = std::unexpected(std::move(more.error()));
          break;
        }
        if (!*more) break;
        if (c == '{') {
          if (body = fail_of(r.read_key()); !body) break;
          if (body = r.parse_colon(); !body) break;
        }
        if (body = walk(r); !body) break;
      }
      r.leave();
      if (!body) return body;  // the reader stays where the error was found
      return c == '[' ? r.end_seq() : r.end_map();
    }
    default:
      if (c >= '0' && c <= '9') return fail_of(r.parse_number(true));
      return std::unexpected(r.peek_error("expected value"));
  }
}

// The walk's error text, with its position checked against the byte count;
// nullopt when the text is valid.
std::optional<std::string> walk_error(std::string_view text) {
  json::Reader r(text);
  auto e = walk(r);
  if (e) e = r.end();
  if (e) return std::nullopt;
  // An error sits at the reader's offset or just after the byte there.
  const std::string text_of = e.error().to_string();
  const std::size_t at = r.offset();
  const std::string here = reference_position(text, at);
  const std::string after = reference_position(text, std::min(text.size(), at + 1));
  const bool placed = text_of.ends_with(here) || text_of.ends_with(after);
  EXPECT_TRUE(placed) << text_of << " | expected " << here << " or " << after;
  return text_of;
}

std::vector<std::string> seeds() {
  std::vector<std::string> out = {
      R"({"format":"score","version":3,"title":"S\u00e9r\u00e9nade \"Nr. 1\" \u2014 Grüße",)"
      "\n"
      R"( "measures":[{"number":1,"time":{"n":3,"d":4},"tempo":null,"staves":[)"
      "\n\t"
      R"({"clef":"treble","visible":true,"events":[{"id":"e1","offset":{"n":0,"d":1},)"
      R"("pitch":{"step":"C","octave":4,"alter":-1},"velocity":0.75,"tuning":-2.5e-2,"gap":1E+2,)"
      R"("lyric":"\ud834\udd1e clef\n","flags":["beam","tie"],"big":18446744073709551616,"neg":-9223372036854775809}]}]}]})",
      "[0, -0, 1.5, 1e400, -1e-400, 123456789012345678901234567890, 0.1e1, \"\\/\\b\\f\\r\\t\", [[]], {}]",
      "\r\n  {\"a\" : [true , false , null ] , \"a\" : \"音楽 ♯\" }  \n",
  };
  const std::filesystem::path corpus = std::filesystem::path(QM_SOURCE_DIR) / "tests/fuzz/corpus";
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return out;
}

// Broken copies: every truncation, and each byte replaced by ones that change the syntax.
std::vector<std::string> variants(const std::string& seed) {
  static constexpr char kReplacements[] = {'"', '\\', ',', ':', ']', '}', '[', '{', '\n', ' ',
                                           'x', '0', '-', 'e', '.', '\x01', '\x7f', '\xc3', '\xff', 'u'};
  return test_support::broken_variants(seed, std::string_view(kReplacements, sizeof kReplacements));
}

TEST(JsonErrorPositions, TreeParseFailsAsTheTokenStepsAndCountsPositionsRight) {
  std::size_t errors = 0;
  for (const std::string& seed : seeds()) {
    for (const std::string& text : variants(seed)) {
      const std::optional<std::string> expected = walk_error(text);
      auto tree = json::parse(text);
      if (!expected) {
        EXPECT_TRUE(tree) << text << " | " << tree.error().to_string();
        continue;
      }
      ++errors;
      ASSERT_FALSE(tree) << text;
      EXPECT_EQ(tree.error().to_string(), *expected) << text;
    }
  }
  EXPECT_GT(errors, 1000u);  // the variants do reach the error paths
}

TEST(JsonErrorPositions, ErrorKinds) {
  struct Case {
    std::string_view input;
    json::ErrorKind kind;
  };
  const Case cases[] = {
      {"[1,", json::ErrorKind::Eof},          {"\"abc", json::ErrorKind::Eof},
      {"{\"a\"", json::ErrorKind::Eof},       {"[1 2]", json::ErrorKind::Syntax},
      {"01", json::ErrorKind::Syntax},        {"1e400", json::ErrorKind::Syntax},
      {"\"\\x\"", json::ErrorKind::Syntax},   {"\"\xff\"", json::ErrorKind::Syntax},
      {"[1]]", json::ErrorKind::Syntax},      {"[1,]", json::ErrorKind::Syntax},
  };
  for (const auto& c : cases) {
    auto v = json::parse(c.input);
    ASSERT_FALSE(v) << c.input;
    EXPECT_EQ(v.error().kind, c.kind) << c.input << " | " << v.error().to_string();
  }
  EXPECT_EQ(json::parse(std::string(200, '[')).error().kind, json::ErrorKind::Syntax);  // nesting
  // A record reader's own complaint, placed by the reader, stays a data error.
  json::Reader r("  5");
  r.peek_ws();
  const json::Error placed = r.fix_position(json::Error{"invalid value: integer `5`, expected a name", 0, 0});
  EXPECT_EQ(placed.kind, json::ErrorKind::Data);
  EXPECT_EQ(placed.to_string(), "invalid value: integer `5`, expected a name at line 1 column 2");
}

}  // namespace
