#include "command/extended_fields.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

#include "command/vocabulary.h"

namespace command::extended_fields {

namespace {

std::string_view type_of(const json::Value& command) {
  const json::Value* t = command.get("type");
  return t && t->is_string() ? std::string_view(t->as_string()) : std::string_view();
}

std::optional<std::string> stranger_member(const json::Value& command, const ExtendedType& type) {
  if (!command.is_object()) return std::nullopt;
  // Objects keep their members in ascending byte order, the order of the check.
  for (const auto& [name, value] : command.as_object()) {
    if (name == "type") continue;
    if (std::find(type.members.begin(), type.members.end(), name) == type.members.end()) {
      return fmt::format("{} has no member `{}`", type.name, name);
    }
  }
  return std::nullopt;
}

bool is_batch(std::string_view type) { return type == "command_batch" || type == "apply_marking_proposals"; }

bool has_nested_edit(std::string_view type) {
  return type == "edit_concert_view" || type == "edit_with_returns" || type == "edit_projection_source" ||
         type == "create_variant_and_edit";
}

std::optional<std::string> check_nested(std::string_view outer_type, const json::Value& nested,
                                        const schema::ContractSchema& schema, const auto& label) {
  if (outer_type == "edit_concert_view" && is_schema_declared(type_of(nested))) {
    if (auto checked = schema.validate_def("command", nested); !checked) {
      return fmt::format("{}: {} at {}", label(), checked.error().message, checked.error().pointer);
    }
  }
  if (auto problem = unknown_member(nested, schema)) return fmt::format("{}: {}", label(), *problem);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> unknown_member(const json::Value& command, const schema::ContractSchema& schema) {
  const std::string_view type = type_of(command);
  if (const ExtendedType* extended = extended_type(type)) {
    if (auto problem = stranger_member(command, *extended)) return problem;
  }
  // Labels are formed only for the problem found, not for every child.
  if (is_batch(type)) {
    const json::Value* commands = command.get("commands");
    if (!commands || !commands->is_array()) return std::nullopt;
    const json::Array& items = commands->as_array();
    for (std::size_t i = 0; i < items.size(); ++i) {
      auto problem = check_nested(type, items[i], schema, [i] { return fmt::format("batch child {}", i + 1); });
      if (problem) return problem;
    }
  } else if (has_nested_edit(type)) {
    if (const json::Value* edit = command.get("edit")) {
      return check_nested(type, *edit, schema, [] { return std::string("nested edit"); });
    }
  }
  return std::nullopt;
}

}  // namespace command::extended_fields
