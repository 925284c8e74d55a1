// Stand-in for the events stage until its cached implementation lands: it
// always takes the full path (identities, bar and voice references, tuplet
// timing records, bar fit, overlaps), keeps no cache and leaves no tie delta.
// It is deleted when the real stage is merged.

#include <algorithm>
#include <unordered_map>

#include <fmt/format.h>

#include "persist/events_stage.h"
#include "persist/ties_delta.h"
#include "persist/unique_ids.h"

namespace persist {

namespace {

bool valid_tuplet_record(const model::Tuplet& t) {
  return t.actual != 0 && t.normal != 0 && t.unit.n >= 1 && t.unit.d >= 1;
}

std::string overflow(std::string_view id) { return fmt::format("event {} time overflows", id); }

}  // namespace

std::expected<EventsStage, std::string> events_stage_begin(const model::Document& doc) {
  ties_delta_slot().reset();
  EventsStage stage;
  auto ids = unique_ids("event", *doc.events, [](const model::SharedEvent& e) -> const std::string& { return e->id; });
  if (!ids) return std::unexpected(std::move(ids.error()));
  IdSet bars, voices;
  for (const model::Measure& m : doc.measures) bars.insert(m.id);
  for (const model::Voice& v : doc.voices) voices.insert(v.id);
  for (const model::SharedEvent& e : *doc.events) {
    if (!contains(bars, e->measure_id) || !contains(voices, e->voice_id))
      return std::unexpected(fmt::format("event {} refers to a missing bar or voice", e->id));
    if (e->tuplet) {
      if (!valid_tuplet_record(*e->tuplet))
        return std::unexpected(fmt::format("event {} has an invalid tuplet timing record", e->id));
      stage.has_tuplets = true;
    }
  }
  stage.event_ids = std::make_shared<const IdSet>(std::move(*ids));
  return stage;
}

Check events_stage_finish(const model::Document& doc, EventsStage& stage) {
  if (!stage.full_path) return {};
  std::unordered_map<std::string_view, const model::Measure*> bars;
  for (const model::Measure& m : doc.measures) bars.try_emplace(m.id, &m);

  for (const model::SharedEvent& e : *doc.events) {
    const model::Measure* bar = bars.at(e->measure_id);
    const auto end = rational::Rational::checked_add(e->offset, model::Event::score_duration(*e));
    if (!end) return std::unexpected(overflow(e->id));
    if (e->offset.n < 0 || e->duration.n < 1 || bar->duration.n < 1 || *end > bar->duration)
      return std::unexpected(fmt::format("event {} exceeds its bar duration", e->id));
  }

  std::vector<const model::Event*> timed;
  for (const model::SharedEvent& e : *doc.events)
    if (!model::Event::is_grace(*e)) timed.push_back(&e.read());
  std::ranges::stable_sort(timed, [](const model::Event* a, const model::Event* b) {
    if (a->measure_id != b->measure_id) return a->measure_id < b->measure_id;
    if (a->voice_id != b->voice_id) return a->voice_id < b->voice_id;
    return a->offset < b->offset;
  });
  for (std::size_t i = 1; i < timed.size(); ++i) {
    const model::Event& first = *timed[i - 1];
    const model::Event& second = *timed[i];
    if (first.measure_id != second.measure_id || first.voice_id != second.voice_id) continue;
    const auto end = rational::Rational::checked_add(first.offset, first.duration);
    if (!end) return std::unexpected(overflow(first.id));
    if (second.offset < *end)
      return std::unexpected(fmt::format("events {} and {} overlap in one voice", first.id, second.id));
  }
  return {};
}

std::uint64_t events_window_hits() { return 0; }

}  // namespace persist
