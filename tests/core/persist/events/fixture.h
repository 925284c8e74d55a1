#pragma once
// Running the events stage the way the structural check does, on the small
// piano score of the document tests, with this thread's caches emptied.

#include <string>
#include <utility>

#include "core/model/document/fixture.h"
#include "persist/events_checked.h"
#include "persist/events_stage.h"
#include "persist/ties_delta.h"

namespace events_fixture {

using document_fixture::note;
using document_fixture::small_score;
using rational::Rational;

struct StageRun {
  persist::Check answer;
  persist::EventsStage stage;
};

// Begin, then finish at once (no chord step in between).
inline StageRun run_stage(const model::Document& d) {
  auto begun = persist::events_stage_begin(d);
  if (!begun) return {std::unexpected(begun.error()), {}};
  persist::Check finished = persist::events_stage_finish(d, *begun);
  return {std::move(finished), std::move(*begun)};
}

inline std::string message(const StageRun& run) { return run.answer ? std::string() : run.answer.error(); }

inline void forget_checked_events() {
  persist::events_checked_slot().reset();
  persist::ties_delta_slot().reset();
}

// Write access to the event at `index` of the document's table.
inline model::Event& event_at(model::Document& d, std::size_t index) {
  return model::entries_mut(d.events)[index].write();
}

inline std::size_t position_of(const model::Document& d, const std::string& id) {
  for (std::size_t i = 0; i < d.events->size(); ++i)
    if ((*d.events)[i]->id == id) return i;
  return d.events->size();
}

}  // namespace events_fixture
