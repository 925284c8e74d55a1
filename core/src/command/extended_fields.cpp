#include "command/extended_fields.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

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

std::vector<std::pair<std::string, const json::Value*>> nested_commands(const json::Value& command,
                                                                        std::string_view type) {
  std::vector<std::pair<std::string, const json::Value*>> out;
  if (type == "command_batch" || type == "apply_marking_proposals") {
    const json::Value* commands = command.get("commands");
    if (commands && commands->is_array()) {
      const json::Array& items = commands->as_array();
      out.reserve(items.size());
      for (std::size_t i = 0; i < items.size(); ++i) out.emplace_back(fmt::format("batch child {}", i + 1), &items[i]);
    }
  } else if (type == "edit_concert_view" || type == "edit_with_returns" || type == "edit_projection_source" ||
             type == "create_variant_and_edit") {
    if (const json::Value* edit = command.get("edit")) out.emplace_back("nested edit", edit);
  }
  return out;
}

}  // namespace

std::optional<std::string> unknown_member(const json::Value& command, const schema::ContractSchema& schema) {
  const std::string_view type = type_of(command);
  if (const ExtendedType* extended = extended_type(type)) {
    if (auto problem = stranger_member(command, *extended)) return problem;
  }
  for (const auto& [label, nested] : nested_commands(command, type)) {
    if (type == "edit_concert_view" && is_schema_declared(type_of(*nested))) {
      if (auto checked = schema.validate_def("command", *nested); !checked) {
        return fmt::format("{}: {} at {}", label, checked.error().message, checked.error().pointer);
      }
    }
    if (auto problem = unknown_member(*nested, schema)) return fmt::format("{}: {}", label, *problem);
  }
  return std::nullopt;
}

}  // namespace command::extended_fields
