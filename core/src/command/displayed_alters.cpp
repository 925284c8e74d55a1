#include "command/displayed_alters.h"

#include <string_view>
#include <unordered_map>

namespace command {

std::vector<DisplayedAlter> displayed_alters(const model::Document& document) {
  std::vector<DisplayedAlter> out;
  if (document.accidental_displays.empty()) return out;
  // The first event of each referenced id, found in one pass.
  std::unordered_map<std::string_view, const model::Event*> events;
  for (const auto& record : document.accidental_displays) events.emplace(record.event_id, nullptr);
  for (const auto& shared : *document.events) {
    const auto it = events.find(shared->id);
    if (it != events.end() && !it->second) it->second = &*shared;
  }
  out.reserve(document.accidental_displays.size());
  for (const auto& record : document.accidental_displays) {
    std::optional<rational::Rational> alter;
    if (const model::Event* event = events.at(record.event_id)) {
      const auto& pitches = event->pitches;
      if (record.pitch_index < pitches.size()) alter = pitches[record.pitch_index].alter;
    }
    out.emplace_back(record, alter);
  }
  return out;
}

}  // namespace command
