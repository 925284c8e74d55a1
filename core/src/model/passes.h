#pragma once
// What a part does on some passes or movements only: tacet marks for a whole
// movement, and overrides that silence a part, change its dynamic or play a
// passage alternative on chosen passes through a repeat.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace model {

struct TacetMark {
  std::string id;
  std::string movement_id;
  std::string assignment_id;

  friend bool operator==(const TacetMark&, const TacetMark&) = default;
};

namespace pass_effect {
struct Tacet {
  friend bool operator==(const Tacet&, const Tacet&) = default;
};
struct Dynamic {
  std::string level;  // a dynamic marking such as "p"
  friend bool operator==(const Dynamic&, const Dynamic&) = default;
};
struct Variant {
  std::string variant_id;  // the passage alternative played
  friend bool operator==(const Variant&, const Variant&) = default;
};
}  // namespace pass_effect

using PassEffect = std::variant<pass_effect::Tacet, pass_effect::Dynamic, pass_effect::Variant>;

// Applies `effect` to one assignment over a range of bars (both ends
// included) on the listed passes, counted from 1.
struct PassOverride {
  std::string id;
  std::string assignment_id;
  std::string start_measure_id;
  std::string end_measure_id;
  std::vector<std::uint32_t> passes;
  PassEffect effect;

  friend bool operator==(const PassOverride&, const PassOverride&) = default;
};

}  // namespace model
