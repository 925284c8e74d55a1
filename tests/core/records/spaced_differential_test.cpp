// Typed reads of compact text in declaration order take keys and values by
// their quick steps; the same text with a space after every bracket, comma
// and colon (outside strings) can take none of them and goes the general
// way. Over written records and many broken copies of them, both ways must
// give the same record, or the same message at the same place of the text.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/api.h"
#include "records/record.h"
#include "support/broken_texts.h"

namespace spaced {

struct Item {
  std::string name;
  std::vector<std::string> tags;
  std::int32_t count = 0;
  std::optional<std::string> note;
  bool on = false;
  double weight = 0;
  friend bool operator==(const Item&, const Item&) = default;
};

struct Doc {
  std::string id;
  std::vector<Item> items;
  std::uint8_t level = 0;
  Item lead;
  std::vector<std::uint64_t> marks;
  friend bool operator==(const Doc&, const Doc&) = default;
};

}  // namespace spaced

template <>
struct records::Describe<spaced::Item> {
  static constexpr std::string_view name = "Item";
  static constexpr auto fields = std::tuple{records::field("name", &spaced::Item::name),
                                            records::field("tags", &spaced::Item::tags).defaulted().omit_empty(),
                                            records::field("count", &spaced::Item::count),
                                            records::field("note", &spaced::Item::note).omit_absent(),
                                            records::field("on", &spaced::Item::on).defaulted(),
                                            records::field("weight", &spaced::Item::weight)};
};

template <>
struct records::Describe<spaced::Doc> {
  static constexpr std::string_view name = "Doc";
  static constexpr auto fields = std::tuple{records::field("id", &spaced::Doc::id),
                                            records::field("items", &spaced::Doc::items),
                                            records::field("level", &spaced::Doc::level),
                                            records::field("lead", &spaced::Doc::lead),
                                            records::field("marks", &spaced::Doc::marks).defaulted()};
};

namespace {

// The text with a space after each '{', '[', ',' and ':' that a JSON reader
// would take as a token (not inside a string). Broken texts are lexed the
// same way the reader lexes them up to its first error, and spaces after
// that point change nothing but positions. `origin` gets, for each offset of
// the copy (its end included), the offset of the original it stands for: an
// added space stands for the byte after it.
std::string with_spaces(std::string_view text, std::vector<std::size_t>* origin = nullptr) {
  std::string out;
  bool in_string = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    out += c;
    if (origin) origin->push_back(i);
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[' || c == ',' || c == ':') {
      out += ' ';
      if (origin) origin->push_back(i + 1);
    }
  }
  if (origin) origin->push_back(text.size());
  return out;
}

// Byte offset of a line and column.
std::size_t offset_of(std::string_view text, std::uint64_t line, std::uint64_t column) {
  std::size_t start = 0;
  for (std::uint64_t l = 1; l < line; ++l) start = text.find('\n', start) + 1;
  return start + column;
}

// Empty when both ways agree; otherwise what each gave.
std::string disagreement(const std::string& compact) {
  std::vector<std::size_t> origin;
  const std::string spaced = with_spaces(compact, &origin);
  auto quick = records::from_json<spaced::Doc>(compact);
  auto general = records::from_json<spaced::Doc>(spaced);
  auto show = [](const json::Result<spaced::Doc>& r) { return r ? records::to_json(*r) : r.error().to_string(); };
  const std::string both = "quick " + show(quick) + " | general " + show(general);
  if (quick.has_value() != general.has_value()) return both;
  // The path-tracking read takes the same steps as the plain one.
  records::IgnoredKeySet ignored;
  auto tracked = records::from_json_tracked<spaced::Doc>(compact, ignored);
  if (show(tracked) != show(quick)) return "tracked " + show(tracked) + " | " + both;
  if (quick) return *quick == *general ? "" : both;
  const json::Error& q = quick.error();
  const json::Error& g = general.error();
  if (q.message != g.message || q.kind != g.kind || q.has_position() != g.has_position()) return both;
  if (!q.has_position()) return "";
  const std::size_t q_at = offset_of(compact, q.line, q.column);
  const std::size_t g_at = origin[offset_of(spaced, g.line, g.column)];
  return q_at == g_at ? "" : both + " | offsets " + std::to_string(q_at) + " and " + std::to_string(g_at);
}

std::vector<std::string> seeds() {
  spaced::Item a{"a\"b\\c", {"x", "y\n"}, -5, "é ♯", true, 0.75};
  spaced::Item b{"b", {}, 2147483647, std::nullopt, false, -1e-3};
  spaced::Item lead{"lead", {"z"}, 0, "n", false, 12.5};
  return {records::to_json(spaced::Doc{"doc", {a, b}, 7, lead, {1, 18446744073709551615ull}}),
          records::to_json(spaced::Doc{"", {}, 0, b, {}})};
}

// Broken copies: every truncation, each byte deleted, and each byte replaced by ones that
// change the syntax or the data.
std::vector<std::string> variants(const std::string& seed) {
  static constexpr char kReplacements[] = {'"', '\\', ',', ':', ']', '}', '[', '{', '\n', ' ', 'x',
                                           '0', '9', '-', 'e', '.', 'n', 't', '\x01', '\xff'};
  return test_support::broken_variants(seed, std::string_view(kReplacements, sizeof kReplacements));
}

TEST(RecordQuickSteps, ReadAndFailAsTheGeneralWayOverBrokenTexts) {
  std::size_t failures = 0, reads = 0;
  for (const std::string& seed : seeds()) {
    ASSERT_EQ(disagreement(seed), "") << seed;
    for (const std::string& text : variants(seed)) {
      EXPECT_EQ(disagreement(text), "") << text;
      (records::from_json<spaced::Doc>(text) ? reads : failures) += 1;
    }
  }
  // The variants reach the error paths, and some still read.
  EXPECT_GT(failures, 1000u);
  EXPECT_GT(reads, 10u);
}

TEST(RecordQuickSteps, SpacedCopiesAreSpacedOutsideStringsOnly) {
  EXPECT_EQ(with_spaces(R"({"a":[1,"x,y:{"],"b\":":2})"), R"({ "a": [ 1, "x,y:{"], "b\":": 2})");
  std::vector<std::size_t> origin;
  EXPECT_EQ(with_spaces(R"({"a":[1]})", &origin), R"({ "a": [ 1]})");
  EXPECT_EQ(origin, (std::vector<std::size_t>{0, 1, 1, 2, 3, 4, 5, 5, 6, 6, 7, 8, 9}));
}

}  // namespace
