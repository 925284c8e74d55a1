#include "paste/orphan_chord.h"

#include "rational/rational_json.h"
#include "records/api.h"

namespace paste {

json::Value orphan_chord_detail(const model::ChordPlacement& placement) {
  json::Object last{{"measure_id", json::Value(placement.measure_id)},
                    {"onset", records::to_value(placement.offset)},
                    {"staff_id", json::Value(placement.staff_id)},
                    {"text", json::Value(placement.chord.text)}};
  return json::Value(json::Object{{"chord_id", json::Value(placement.chord.id)},
                                  {"last_contents", json::Value(std::move(last))},
                                  {"reason", json::Value("no_event_at_its_time")}});
}

}  // namespace paste
