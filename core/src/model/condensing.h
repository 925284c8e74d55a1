#pragma once
// Condensing several players onto shared staves, taking a condensed staff
// apart again (the objects met and the outcome recorded for each), and piano
// reductions.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/events.h"

namespace model {

struct CondensingChange {
  std::string id;
  std::string layout_id;
  Anchor anchor;
  std::vector<std::string> players;  // condensed onto one staff
  std::string policy;
  std::vector<std::string> selection_ids;

  friend bool operator==(const CondensingChange&, const CondensingChange&) = default;
};

// An object of a condensed staff, met when the staff is taken apart.
struct DecondenseObject {
  std::string id;
  std::string kind;
  std::optional<std::string> voice_id;
  std::optional<std::string> geometry_aligns_with;

  friend bool operator==(const DecondenseObject&, const DecondenseObject&) = default;
};

struct UnresolvedAssignment {
  bool ambiguous = false;
  std::string reason;

  friend bool operator==(const UnresolvedAssignment&, const UnresolvedAssignment&) = default;
};

struct OmittedAssignment {
  bool omitted = false;
  std::string reason;

  friend bool operator==(const OmittedAssignment&, const OmittedAssignment&) = default;
};

// The outcome for one object of a condensed staff: the one target it went to,
// an unresolved choice, several targets, or left out. The order of the
// alternatives is the order in which a reader tries their JSON shapes.
using DecondenseAssignment =
    std::variant<std::string, UnresolvedAssignment, std::vector<std::string>, OmittedAssignment>;

struct PianoReduction {
  std::string id;
  std::string layout_id;
  std::vector<std::string> staff_ids;
  std::string difficulty;
  bool melody_on_top = false;

  friend bool operator==(const PianoReduction&, const PianoReduction&) = default;
};

}  // namespace model
