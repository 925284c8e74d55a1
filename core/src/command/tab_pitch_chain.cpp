#include "command/tab_pitch_chain.h"

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/ensemble_lookups.h"
#include "model/event_index.h"
#include "model/measure_clock.h"
#include "model/pitch_lookups.h"

namespace command {
namespace {

std::optional<pitch::Interval> transposition_of(const model::Document& doc, const model::Event& event) {
  const model::Assignment* assignment = model::assignment_for_event(doc, event);
  if (!assignment) return std::nullopt;
  const model::Instrument* instrument = model::instrument_of(doc, *assignment, event.measure_id, event.offset);
  if (!instrument) return std::nullopt;
  return instrument->written_to_sounding;
}

// Ties by event, built once per walk so that long chains stay linear; events
// come from the table's id index.
struct TieIndex {
  std::unordered_map<std::string_view, std::vector<const model::Tie*>> by_event;  // table order
  const model::EventsTable& events;
  std::shared_ptr<const model::EventIdIndex> first_event;

  explicit TieIndex(const model::Document& doc) : events(doc.events), first_event(model::event_index(doc.events)) {
    for (const auto& tie : doc.ties) {
      by_event[tie.from_event].push_back(&tie);
      if (tie.to_event != tie.from_event) by_event[tie.to_event].push_back(&tie);
    }
  }

  const model::Event* event(std::string_view id) const {
    const auto at = first_event->find(*events, id);
    return at ? &*(*events)[*at] : nullptr;
  }
};

bool lists_sounding(const std::vector<pitch::Pitch>& listed, const pitch::Pitch& reference) {
  for (const auto& p : listed)
    if (model::pitches_same_sounding(p, reference)) return true;
  return false;
}

}  // namespace

std::expected<TieChain, Fail> tab_pitch_chain(const model::Document& doc, std::string_view event_id,
                                              std::uint64_t index) {
  const model::Event* start = doc.event(event_id);
  if (!start) return std::unexpected(fail("missing_target", fmt::format("event {} does not exist", event_id)));
  if (index >= start->pitches.size())
    return std::unexpected(fail("missing_target", fmt::format("event {} has no pitch {}", event_id, index)));
  TieChain chain{PitchRow{start->id, index}};
  if (doc.ties.empty()) return chain;

  // Instrument changes are found by score time: without a clock each lookup
  // would walk the bars, once per tied note.
  std::optional<model::MeasureClockScope> clock;
  if (!doc.time_scoped_assignments.empty() && !model::installed_clock(doc))
    clock.emplace(model::measure_clock_scope(doc));

  const pitch::Pitch& reference = start->pitches[index];
  const auto start_transposition = transposition_of(doc, *start);
  const TieIndex ties(doc);
  const auto broken = [&] {
    return std::unexpected(
        fail("invalid_relation", fmt::format("tie chain at {} is outside the supported relation contract", event_id)));
  };

  std::unordered_set<std::string_view> in_chain{start->id};
  // Events whose checks passed: the same event answers the same way again.
  std::unordered_set<std::string_view> checked;
  std::vector<std::string_view> stack{start->id};
  while (!stack.empty()) {
    const std::string_view x = stack.back();
    stack.pop_back();
    const auto touching = ties.by_event.find(x);
    if (touching == ties.by_event.end()) continue;
    for (const model::Tie* tie : touching->second) {
      if (const auto listed = doc.tie_pitches.find(tie->id);
          listed != doc.tie_pitches.end() && !lists_sounding(listed->second, reference))
        continue;
      const std::string_view y = tie->from_event == x ? std::string_view(tie->to_event) : tie->from_event;
      const model::Event* other = ties.event(y);
      if (!other) return broken();
      std::optional<std::uint64_t> row;
      if (!checked.contains(y)) {
        bool unison = false;
        for (std::uint64_t k = 0; k < other->pitches.size(); ++k) {
          if (!model::pitches_same_sounding(other->pitches[k], reference)) continue;
          if (row)
            unison = true;
          else
            row = k;
        }
        if (!row) return broken();
        if (unison)
          return std::unexpected(fail("unsupported_construct",
                                      fmt::format("tie chain at {} holds a unison; the tied member is ambiguous", y)));
        if (transposition_of(doc, *other) != start_transposition)
          return std::unexpected(
              fail("unsupported_construct", fmt::format("tab tie chain changes instrument at {}", y)));
        checked.insert(y);
      }
      if (in_chain.contains(y)) continue;
      in_chain.insert(y);
      chain.push_back(PitchRow{other->id, *row});
      stack.push_back(other->id);
    }
  }
  return chain;
}

}  // namespace command
