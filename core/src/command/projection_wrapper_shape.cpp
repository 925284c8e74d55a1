#include "command/projection_wrapper_shape.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include <fmt/format.h>

#include "model/unicode_text.h"

namespace command {
namespace {

constexpr std::string_view kVariantWrapper = "create_variant_and_edit";

constexpr std::array<std::string_view, 3> kProjectionKeys{"type", "projection_id", "edit"};
constexpr std::array<std::string_view, 5> kVariantAllowed{"type", "projection_id", "edit", "variant_id", "name"};
constexpr std::array<std::string_view, 4> kVariantRequired{"type", "projection_id", "name", "edit"};

bool listed(std::span<const std::string_view> keys, std::string_view key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool non_empty_string(const json::Value* v) { return v && v->is_string() && !v->as_string().empty(); }

}  // namespace

std::optional<std::string> validate_projection_wrapper_shape(const json::Value& command) {
  const json::Value* type = command.get("type");
  const std::string_view wrapper = type && type->is_string() ? std::string_view(type->as_string()) : "";
  const bool variant = wrapper == kVariantWrapper;
  const std::span<const std::string_view> allowed = variant ? std::span<const std::string_view>(kVariantAllowed)
                                                            : std::span<const std::string_view>(kProjectionKeys);
  const std::span<const std::string_view> required = variant ? std::span<const std::string_view>(kVariantRequired)
                                                             : std::span<const std::string_view>(kProjectionKeys);

  if (!command.is_object()) return fmt::format("{} command must be an object", wrapper);
  const json::Object& members = command.as_object();
  const std::string* stray = nullptr;
  for (const auto& member : members)
    if (!listed(allowed, member.first) && (!stray || json::key_less(member.first, *stray))) stray = &member.first;
  if (stray) return fmt::format("{} has unknown field {}", wrapper, *stray);
  for (const std::string_view key : required)
    if (!members.contains(key)) return fmt::format("{} needs {}", wrapper, key);
  if (!non_empty_string(command.get("projection_id")))
    return fmt::format("{} needs a non-empty projection_id", wrapper);
  if (variant) {
    const json::Value* name = command.get("name");
    if (!name || !name->is_string() || model::trim_unicode_space(name->as_string()).empty())
      return std::string("create_variant_and_edit needs a non-empty name");
  }
  const json::Value* edit = command.get("edit");
  if (!edit || !edit->is_object() || !non_empty_string(edit->get("type")))
    return fmt::format("{} needs a typed edit command", wrapper);
  return std::nullopt;
}

}  // namespace command
