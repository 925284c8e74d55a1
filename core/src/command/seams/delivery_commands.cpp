#include "command/seams/delivery_commands.h"

#include <fmt/format.h>

namespace command {

Outcome deliver_cmd(model::Document&, const json::Value& command, std::string_view, DeliveryCache*) {
  const json::Value* type = command.get("type");
  return fail("unsupported_command",
              fmt::format("unknown command {}", type != nullptr && type->is_string() ? type->as_string() : ""));
}

bool is_filesystem_path(std::string_view text) {
  return text.find_first_of("/\\") != std::string_view::npos || text.starts_with('~');
}

}  // namespace command
