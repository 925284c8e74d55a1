#pragma once
// A buffered JSON value: one value copied whole, in document order, with the
// members of an object kept as read (a repeated key stays twice). Readers that
// must see a whole value before they can choose how to read it (tagged and
// untagged variants, flattened parts) work on this copy.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "json/error.h"
#include "json/reader.h"
#include "json/value.h"

namespace records {

class Content;
using ContentSeq = std::vector<Content>;
using ContentMap = std::vector<std::pair<std::string, Content>>;

class Content {
 public:
  Content() = default;
  explicit Content(bool b) : v_(b) {}
  explicit Content(json::Number n);
  explicit Content(std::string s) : v_(std::move(s)) {}
  explicit Content(ContentSeq s) : v_(std::move(s)) {}
  explicit Content(ContentMap m) : v_(std::move(m)) {}

  json::Kind kind() const { return static_cast<json::Kind>(v_.index()); }
  bool is_null() const { return kind() == json::Kind::Null; }
  bool as_bool() const { return std::get<bool>(v_); }
  std::uint64_t as_unsigned() const { return std::get<std::uint64_t>(v_); }
  std::int64_t as_negative() const { return std::get<std::int64_t>(v_); }
  double as_double_value() const { return std::get<double>(v_); }
  const std::string& as_string() const { return std::get<std::string>(v_); }
  const ContentSeq& as_array() const { return std::get<ContentSeq>(v_); }
  const ContentMap& as_map() const { return std::get<ContentMap>(v_); }
  ContentMap& as_map() { return std::get<ContentMap>(v_); }

 private:
  std::variant<std::monostate, bool, std::uint64_t, std::int64_t, double, std::string, ContentSeq, ContentMap> v_;
};

// Reads one whole value from JSON text (nesting counts against the budget).
json::Result<Content> read_content(json::Reader& r);
// Copies a parsed value (its members in key order).
Content content_of(const json::Value& v);
// The JSON value of a buffered value; of a repeated key the last one wins.
json::Value value_of(const Content& c);

// "null", "boolean `true`", "integer `5`", "string \"x\"", "sequence", "map", ...
std::string describe(const Content& c);
std::string describe(const json::Value& v);

}  // namespace records
