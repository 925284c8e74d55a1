#include "command/displayed_alters.h"

#include <string_view>
#include <unordered_map>

namespace command {

std::vector<DisplayedAlter> displayed_alters(const model::Document& document) {
  std::vector<DisplayedAlter> out;
  if (document.accidental_displays.empty()) return out;
  std::unordered_map<std::string_view, const model::Event*> events;
  for (const auto& shared : *document.events) events.try_emplace(shared->id, &*shared);
  out.reserve(document.accidental_displays.size());
  for (const auto& record : document.accidental_displays) {
    std::optional<rational::Rational> alter;
    if (auto it = events.find(record.event_id); it != events.end()) {
      const auto& pitches = it->second->pitches;
      if (record.pitch_index < pitches.size()) alter = pitches[record.pitch_index].alter;
    }
    out.emplace_back(record, alter);
  }
  return out;
}

}  // namespace command
