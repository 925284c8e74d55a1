// TEMPORARY stand-ins; see standin_genroad.h.
#include "command/standin_genroad.h"

#include <fmt/format.h>

#include <map>
#include <mutex>
#include <unordered_set>

#include "command/router.h"

namespace command {
namespace {

std::mutex bodies_mutex;
std::map<std::string, CommandBody, std::less<>>& bodies() {
  static std::map<std::string, CommandBody, std::less<>> table;
  return table;
}

}  // namespace

void register_command_body(std::string type, CommandBody body) {
  std::lock_guard lock(bodies_mutex);
  bodies().insert_or_assign(std::move(type), std::move(body));
}

void clear_command_bodies() {
  std::lock_guard lock(bodies_mutex);
  bodies().clear();
}

Outcome apply_command_body(model::Document& document, const json::Value& command, std::string_view command_id,
                           DeliveryCache*) {
  std::string type;
  if (const json::Value* t = command.get("type"); t && t->is_string()) type = t->as_string();
  CommandBody body;
  {
    std::lock_guard lock(bodies_mutex);
    auto it = bodies().find(type);
    if (it != bodies().end()) body = it->second;
  }
  if (!body) return fail("unsupported_command", fmt::format("unknown command {}", type));
  return body(document, command, command_id);
}

std::vector<std::string> chord_seam(const model::Document&, model::Document&) { return {}; }

void extend_unique(std::vector<std::string>& ids, const std::vector<std::string>& more) {
  std::unordered_set<std::string_view> seen(ids.begin(), ids.end());
  std::vector<std::string> added;
  for (const auto& id : more)
    if (seen.insert(id).second) added.push_back(id);
  ids.insert(ids.end(), added.begin(), added.end());
}

std::optional<json::Value> pin_last_known(const model::Document&, std::string_view) { return std::nullopt; }

model::Document held_candidate(const model::Document& candidate) {
  model::Document copy = candidate;
  copy.previews.clear();
  return copy;
}

}  // namespace command

namespace paste {

std::vector<std::string> retire_pins_gone_since(const model::Document&, model::Document&) { return {}; }

}  // namespace paste
