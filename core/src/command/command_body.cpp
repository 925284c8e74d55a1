#include "command/command_body.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "command/router.h"
#include "command/displayed_alters.h"

namespace command {

bool is_pitch_edit_type(std::string_view type) {
  static constexpr std::array<std::string_view, 11> kTypes = {
      "set_pitch",         "transpose",          "insert_event",       "invert_chords",
      "note_entry_key",    "pointer_insert",     "transpose_events",   "shift_pitch_steps",
      "edit_concert_view", "respell_enharmonic", "edit_projection_source"};
  return std::ranges::find(kTypes, type) != kTypes.end();
}

namespace {

// Ids of records whose alteration changed while the record itself did not.
std::unordered_set<std::string> changed_alterations(const std::vector<DisplayedAlter>& before,
                                                    const std::vector<DisplayedAlter>& after) {
  std::unordered_map<std::string_view, const DisplayedAlter*> by_id;
  by_id.reserve(before.size());
  for (const auto& entry : before) by_id.emplace(entry.first.id, &entry);
  std::unordered_set<std::string> changed;
  for (const auto& [record, alter] : after) {
    auto it = by_id.find(record.id);
    if (it == by_id.end()) continue;
    const auto& [old_record, old_alter] = *it->second;
    if (!(old_record == record) || !old_alter || !alter) continue;
    if (!(*old_alter == *alter)) changed.insert(record.id);
  }
  return changed;
}

}  // namespace

Outcome apply_command_with_delivery_cache(model::Document& document, const json::Value& command,
                                          std::string_view command_id, DeliveryCache* delivery_cache) {
  const std::uint64_t saved_revision = document.saved_revision;
  const json::Value* type = command.get("type");
  std::vector<DisplayedAlter> before;
  if (type && type->is_string() && is_pitch_edit_type(type->as_string())) before = displayed_alters(document);

  Outcome outcome = apply_command_body(document, command, command_id, delivery_cache);
  document.saved_revision = saved_revision;

  if (std::holds_alternative<Applied>(outcome) && !before.empty()) {
    const auto changed = changed_alterations(before, displayed_alters(document));
    if (!changed.empty())
      std::erase_if(document.accidental_displays,
                    [&](const model::AccidentalDisplay& record) { return changed.contains(record.id); });
  }
  return outcome;
}

Outcome apply_command(model::Document& document, const json::Value& command, std::string_view command_id) {
  return apply_command_with_delivery_cache(document, command, command_id, nullptr);
}

}  // namespace command
