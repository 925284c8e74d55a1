#pragma once
// The command types the core accepts: those whose members the contract
// schema describes, and the extended ones whose members the core checks
// itself. Also the selection commands and the spellings of task states.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace command {

struct ExtendedType {
  std::string_view name;
  std::span<const std::string_view> members;  // besides `type`
};

std::span<const std::string_view> schema_declared_types();
std::span<const ExtendedType> extended_types();
// Every declared type: the schema-declared ones, then the extended ones.
std::vector<std::string_view> declared_command_types();

// Exact, case-sensitive comparisons.
bool is_schema_declared(std::string_view type);
const ExtendedType* extended_type(std::string_view type);
bool is_selection_command(std::string_view type);

// The task states in table order, spelled as the table spells them.
std::span<const std::string_view> task_states();
// The table spelling of a state name: ASCII case ignored, "-" and "_" alike.
std::optional<std::string_view> canonical_state(std::string_view name);

}  // namespace command
