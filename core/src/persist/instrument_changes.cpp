#include "persist/instrument_changes.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

#include "model/ensemble_lookups.h"
#include "model/measure_clock.h"
#include "model/score_time.h"
#include "persist/unique_ids.h"

namespace persist {
namespace {

using rational::Rational;

// A player's time boundary: the assignment and the reduced anchor time.
struct Boundary {
  std::string_view assignment_id;
  std::int32_t n;
  std::int32_t d;

  friend bool operator==(const Boundary&, const Boundary&) = default;
};

struct BoundaryHash {
  std::size_t operator()(const Boundary& b) const {
    const std::size_t h = std::hash<std::string_view>{}(b.assignment_id);
    const std::uint64_t t = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(b.n)) << 32) |
                            static_cast<std::uint32_t>(b.d);
    return h ^ (std::hash<std::uint64_t>{}(t) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
  }
};

// model::anchor_time for an anchor whose event is already found: the event
// search there is a scan of every event, once per change.
std::optional<Rational> anchor_time_of(const model::Document& doc, const model::Event& event, std::string_view edge) {
  if (edge == "start" || edge == "before") return model::time_at(doc, event.measure_id, event.offset);
  if (edge == "end" || edge == "after") {
    auto end = Rational::checked_add(event.offset, event.duration);
    if (!end) return std::nullopt;
    return model::time_at(doc, event.measure_id, *end);
  }
  return std::nullopt;
}

}  // namespace

Check validate_instrument_changes(const model::Document& doc) {
  const auto& changes = doc.time_scoped_assignments;
  if (changes.empty()) return {};
  if (auto ids = unique_ids("instrument change", changes, [](const model::TimeScopedAssignment& c) -> const std::string& {
        return c.id;
      });
      !ids)
    return std::unexpected(std::move(ids.error()));

  // The first event of each anchor id, found in one pass.
  std::unordered_map<std::string_view, const model::Event*> anchors;
  anchors.reserve(changes.size());
  for (const auto& c : changes) anchors.try_emplace(c.anchor.event_id, nullptr);
  for (const auto& e : *doc.events) {
    auto it = anchors.find(e->id);
    if (it != anchors.end() && !it->second) it->second = &*e;
  }

  // Past a few changes, measure starts and voice assignments are answered
  // from tables built once rather than by a scan per change.
  std::optional<model::MeasureClockScope> clock;
  if (changes.size() > 4) clock.emplace(model::adopt_measure_clock(doc, model::shared_measure_clock(doc)));

  std::unordered_set<Boundary, BoundaryHash> boundaries;
  boundaries.reserve(changes.size());
  for (const auto& c : changes) {
    const model::Event* event = anchors.find(c.anchor.event_id)->second;  // every anchor id was entered
    if (!event) return std::unexpected(fmt::format("instrument change {} has a missing event anchor", c.id));
    const model::Assignment* owner = model::assignment_for_event(doc, *event);
    if (!owner || owner->id != c.assignment_id)
      return std::unexpected(fmt::format("instrument change {} anchor belongs to a different player", c.id));
    const auto time = anchor_time_of(doc, *event, c.anchor.edge);
    if (!time) return std::unexpected(fmt::format("instrument change {} has an invalid time or edge", c.id));
    const auto [n, d] = rational::reduced(time->n, time->d);
    if (!boundaries.insert(Boundary{c.assignment_id, n, d}).second)
      return std::unexpected(fmt::format("instrument change {} duplicates a player time boundary", c.id));
  }
  return {};
}

}  // namespace persist
