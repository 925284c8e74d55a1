// Every registered record type, through the generic steps of its probe entry:
// its value-initialised form reads back, and the readers agree on that form
// and on texts derived from it (members left out, given twice, replaced by
// values of every kind, unknown members, the array form, other top-level
// values). What each type decides on its own is tested with the type.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "json/reader.h"
#include "json/writer.h"
#include "model/probe_registry.h"

namespace {

// Values that test every reader's kind and range checks, integer widths at
// their bounds and numbers long enough to leave any fast path.
const char* const kReplacements[] = {
    "null", "true", "\"x\"", "\"\"", "0", "-1", "255", "256", "-129", "65536", "2147483648", "-2147483649",
    "4294967296", "999999999999999999", "123456789012345678", "9223372036854775807", "-9223372036854775808",
    "18446744073709551615", "18446744073709551616", "1.5", "1e2", "-0", "[]", "[1]", "{}", "{\"n\":1,\"d\":2}",
};

std::vector<std::string> derived_inputs(const std::string& text) {
  std::vector<std::string> out{text, "null", "[]", "{}", "\"x\"", "1", "[[]]", "[{}]", text + " x"};
  auto parsed = json::parse(text);
  if (!parsed || !parsed->is_object()) {
    for (const char* r : kReplacements) out.emplace_back(r);
    return out;
  }
  const json::Object& obj = parsed->as_object();
  // The members as the record's writer left them, in their written order.
  std::vector<std::pair<std::string, std::string>> members;
  {
    json::Reader r(text);
    r.peek_ws();
    r.eat();
    bool first = true;
    while (true) {
      auto more = r.has_next_key(first);
      if (!more || !*more) break;
      auto key = r.read_key();
      std::string k(*key);
      (void)r.parse_colon();
      r.peek_ws();
      const std::size_t start = r.offset();
      (void)r.skip_value();
      members.emplace_back(k, std::string(text.substr(start, r.offset() - start)));
    }
  }
  EXPECT_EQ(members.size(), obj.size()) << text;
  auto join = [](const std::vector<std::pair<std::string, std::string>>& ms) {
    std::string s = "{";
    for (const auto& [k, v] : ms) s += (s.size() > 1 ? "," : "") + json::to_compact(json::Value(k)) + ":" + v;
    return s + "}";
  };
  std::string array = "[";
  for (const auto& [k, v] : members) array += (array.size() > 1 ? "," : "") + v;
  out.push_back(array + "]");
  out.push_back(R"({"zz_unknown":[1,{"a":2}],)" + text.substr(1));
  for (std::size_t i = 0; i < members.size(); ++i) {
    auto without = members;
    without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
    out.push_back(join(without));
    auto twice = members;
    twice.push_back(members[i]);
    out.push_back(join(twice));
    for (const char* r : kReplacements) {
      auto replaced = members;
      replaced[i].second = r;
      out.push_back(join(replaced));
    }
  }
  return out;
}

TEST(ProbeRegistry, NamesAreUniqueAndFound) {
  std::set<std::string_view> names;
  for (const auto& e : model::all_probes()) {
    EXPECT_TRUE(names.insert(e.name).second) << e.name;
    EXPECT_EQ(model::find_probe(e.name), &e);
  }
  EXPECT_EQ(model::find_probe("NoSuchRecord"), nullptr);
}

TEST(ProbeRegistry, EveryTypeReadsItsDefaultBackAndItsReadersAgree) {
  for (const auto& e : model::all_probes()) {
    SCOPED_TRACE(std::string(e.name));
    const std::string text = e.default_text();
    auto back = e.read_write(text, true);
    ASSERT_TRUE(back) << text << ": " << back.error();
    EXPECT_EQ(*back, text);
    for (const auto& input : derived_inputs(text)) EXPECT_EQ(e.disagreement(input), "") << input;
  }
}

}  // namespace
