#pragma once
// Engraving style: scopes with the values set in them, house styles captured
// from a scope, and saved styles with their tokens.

#include <optional>
#include <string>
#include <vector>

#include "json/value.h"

namespace model {

struct StyleScope {
  std::string id;
  std::optional<std::string> parent_id;  // absent for a top scope

  friend bool operator==(const StyleScope&, const StyleScope&) = default;
};

struct StyleValue {
  std::string scope_id;
  std::string key;
  json::Value value;

  friend bool operator==(const StyleValue&, const StyleValue&) = default;
};

struct StyleToken {
  std::string key;
  json::Value value;
  std::string category;

  friend bool operator==(const StyleToken&, const StyleToken&) = default;
};

struct StyleRecord {
  std::string id;
  std::string name;
  std::vector<StyleToken> tokens;
  std::string font_digest;
  std::string package_version;
  std::optional<std::string> parent_style_id;

  friend bool operator==(const StyleRecord&, const StyleRecord&) = default;
};

// A named set of style values, each keeping the scope it was set in.
struct HouseStyle {
  std::string name;
  std::string captured_from_scope;
  std::vector<StyleValue> values;

  friend bool operator==(const HouseStyle&, const HouseStyle&) = default;
};

}  // namespace model
