#pragma once
// Cues: passages of another assignment shown small in a part layout, where
// they are taken from, and the rules for placing them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/events.h"
#include "rational/rational.h"

namespace model {

struct CueSource {
  std::string id;
  std::string assignment_id;
  std::string target_layout_id;
  Anchor start;
  Anchor end;
  std::uint32_t rest_bars = 0;

  friend bool operator==(const CueSource&, const CueSource&) = default;
};

struct CueRecord {
  std::string id;
  std::string target_layout_id;
  std::string source_assignment_id;
  std::string label;
  Anchor start;
  Anchor end;
  bool linked = false;
  bool read_only = false;
  std::optional<rational::Rational> size_ratio;  // relative to normal notes

  friend bool operator==(const CueRecord&, const CueRecord&) = default;
};

struct CuePolicy {
  std::string id;
  std::string mode;
  rational::Rational size_ratio{};
  std::string label_style;
  std::optional<std::uint32_t> min_rest_bars;
  std::optional<std::uint32_t> lead_bars;
  // None differs from an empty list: none means "the usual preferences".
  std::optional<std::vector<std::string>> prefer;

  friend bool operator==(const CuePolicy&, const CuePolicy&) = default;
};

// The preferred sources of cues under a policy; a policy that names none
// prefers melodic sources, then those of the same family.
inline std::vector<std::string> cue_preferences(const CuePolicy& policy) {
  if (policy.prefer) return *policy.prefer;
  return {"melodic", "same_family"};
}

}  // namespace model
