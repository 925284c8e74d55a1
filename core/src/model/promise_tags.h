#pragma once
// Who owns a promise kept true across edits, and where it applies.

#include <string>
#include <variant>
#include <vector>

namespace promises {

namespace owner {
struct Document {
  friend bool operator==(const Document&, const Document&) = default;
};
struct Proposal {
  std::string proposal_id;
  friend bool operator==(const Proposal&, const Proposal&) = default;
};
}  // namespace owner

using Owner = std::variant<owner::Document, owner::Proposal>;

namespace scope {
struct Document {
  friend bool operator==(const Document&, const Document&) = default;
};
struct Measures {
  std::vector<std::string> measure_ids;
  friend bool operator==(const Measures&, const Measures&) = default;
};
struct Events {
  std::vector<std::string> event_ids;
  friend bool operator==(const Events&, const Events&) = default;
};
}  // namespace scope

using Scope = std::variant<scope::Document, scope::Measures, scope::Events>;

}  // namespace promises
