#include "engraving/display_pitches.h"

#include <cstdint>

#include "model/ensemble_lookups.h"
#include "model/event_notation.h"
#include "model/pitch_lookups.h"

namespace engraving {

namespace {

// Unpitched notes are drawn at their display positions, which octave lines
// do not move.
std::vector<pitch::Pitch> unpitched_positions(const model::Document& document, const model::Event& event) {
  const zudadava::UnpitchedDisplay* first = zudadava::unpitched_display(document, event.id);
  if (!first) return {};
  std::vector<pitch::Pitch> out{pitch::Pitch{first->step, first->octave, {}}};
  for (const auto& [display, head] : zudadava::unpitched_extra(document, event.id))
    out.push_back(pitch::Pitch{display.step, display.octave, {}});
  return out;
}

}  // namespace

std::vector<pitch::Pitch> display_pitches(const model::Document& document, std::string_view layout_id,
                                          const model::Event& event) {
  auto written = model::written_pitches_for_layout(document, layout_id, event);
  std::vector<pitch::Pitch> pitches = written ? std::move(*written) : event.pitches;
  if (pitches.empty()) return unpitched_positions(document, event);
  const auto staff = model::display_staff_id(document, event);
  if (!staff) return pitches;
  const model::StaffTypeEvent* type = model::staff_type_at(document, *staff, event.measure_id, event.offset);
  if (type && type->staff_type == "tab") return pitches;
  const std::int32_t octaves = model::ottava_octaves_at(document, *staff, event.measure_id, event.offset);
  // An octave that would leave 32 bits keeps its pitch: the lookup never fails.
  if (octaves != 0)
    for (auto& p : pitches) {
      const std::int64_t shifted = std::int64_t{p.octave} - octaves;
      if (shifted >= INT32_MIN && shifted <= INT32_MAX) p.octave = static_cast<std::int32_t>(shifted);
    }
  return pitches;
}

}  // namespace engraving
