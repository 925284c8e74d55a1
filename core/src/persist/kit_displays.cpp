// Whether two tied unpitched notes sound on different drum-kit pieces.
#include "model/event_notation.h"
#include "persist/ties.h"

namespace persist {

bool kit_pieces_differ(const model::Document& doc, const model::Event& from, std::string_view to_id) {
  if (!from.pitches.empty() || doc.event_zudadava.empty()) return false;
  const zudadava::UnpitchedDisplay* a = zudadava::unpitched_display(doc, from.id);
  const zudadava::UnpitchedDisplay* b = zudadava::unpitched_display(doc, to_id);
  if (!a || !b) return (a == nullptr) != (b == nullptr);
  return a->step != b->step || a->octave != b->octave;
}

}  // namespace persist
