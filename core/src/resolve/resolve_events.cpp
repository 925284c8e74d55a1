#include <algorithm>
#include <tuple>
#include <utility>

#include "engraving/display_pitches.h"
#include "engraving/document_job_context.h"
#include "engraving/par_fanout.h"
#include "engraving/par_slot.h"
#include "flip/layered.h"
#include "model/page_lookups.h"
#include "resolve/entry_order.h"
#include "resolve/resolved_events.h"

namespace resolve {

namespace {

using Entries = std::vector<ResolveEntry>;

DisplayPitches shown_pitches(const model::Document& document, std::string_view layout_id,
                             const model::Event& event) {
  auto shown = engraving::display_pitches(document, layout_id, event);
  if (shown == event.pitches) return DisplayPitches{PitchView(event.pitches)};
  return DisplayPitches{std::move(shown)};
}

// In the layout's order the events lie scattered in memory, and reading the
// next record, not the work on it, is what a resolve mostly waits for: the
// record a few entries ahead is asked for early.
constexpr std::size_t kPrefetchAhead = 8;

void prefetch_event(const model::Document& document, std::size_t event_position) {
  const auto* record = reinterpret_cast<const char*>(&*(*document.events)[event_position]);
  for (std::size_t line = 0; line < 4; ++line) __builtin_prefetch(record + 64 * line);
}

EventIdentity identity_at(const model::Document& document, std::size_t event_position) {
  return identity_of(*(*document.events)[event_position]);
}

// The record of one placed event.
ResolvedEvent resolved_event_of(const model::Document& document, std::string_view layout_id,
                                const LayoutStaves& staves, const flip::LayeredDirections& stems,
                                const ResolveEntry& entry) {
  const model::Event& event = *(*document.events)[entry.event_position];
  const model::Staff& staff = *staves.staves[entry.staff_position];
  ResolvedEvent r;
  r.display_pitches = shown_pitches(document, layout_id, event);
  r.event_id = event.id;
  r.staff_id = staff.id;
  r.assignment_id = staff.assignment_id;
  r.written_pitches = event.pitches;
  r.measure_order = entry.measure_order;
  r.offset = entry.offset;
  r.duration = event.duration;
  // The stored flag says up; the record says down.
  if (const auto it = stems.find(event.id); it != stems.end()) r.stem_down = !it->second;
  return r;
}

// Entries taken over must still point at events and staves that exist; the
// caller promised the rest (same records in the same positions and order).
bool entries_fit(const Entries& entries, std::size_t event_count, std::size_t staff_count) {
  return std::ranges::all_of(entries, [&](const ResolveEntry& e) {
    return e.event_position < event_count && e.staff_position < staff_count;
  });
}

IdentityIndex fresh_index(const model::Document& document, const Entries& entries) {
  IdentityIndex index;
  index.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i)
    index.insert_or_assign(identity_at(document, entries[i].event_position), i);
  return index;
}

// Rewrites only the positions whose event record changed since the earlier
// result; anything that does not add up is rebuilt whole.
IdentityIndex patched_index(const model::Document& document, const Entries& entries, ResolveReuse& reuse) {
  const std::size_t n = entries.size();
  if (reuse.event_identities.size() != n || reuse.index.size() != n) return fresh_index(document, entries);
  const auto current = [&](std::size_t i) { return identity_at(document, entries[i].event_position); };
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < n; ++i)
    if (reuse.event_identities[i] != current(i)) changed.push_back(i);
  IdentityIndex index = std::move(reuse.index);
  for (std::size_t i : changed) index.erase(reuse.event_identities[i]);
  for (std::size_t i : changed) index.insert_or_assign(current(i), i);
  if (index.size() != n) return fresh_index(document, entries);
  return index;
}

}  // namespace

PitchView DisplayPitches::view() const {
  return std::visit([](const auto& p) { return PitchView(p); }, pitches);
}

ResolvedEvents resolve_events(const model::Document& document, std::string_view layout_id) {
  return resolve_events_reusing(document, layout_id, std::nullopt);
}

ResolvedEvents resolve_events_reusing(const model::Document& document, std::string_view layout_id,
                                      std::optional<ResolveReuse> reuse) {
  ResolvedEvents out;
  out.document = &document;
  out.layout_id = std::string(layout_id);
  const auto staff_ids = model::layout_staff_ids(document, layout_id);
  if (!staff_ids) {
    out.entries = std::make_shared<const Entries>();
    return out;
  }
  const LayoutStaves staves = layout_staves(document, *staff_ids);
  if (reuse && !(reuse->entries && entries_fit(*reuse->entries, document.events->size(), staves.staves.size())))
    reuse.reset();
  if (reuse) {
    out.entries = reuse->entries;
  } else {
    out.entries = std::make_shared<const Entries>(ordered_entries(document, staves));
  }
  const Entries& entries = *out.entries;

  const flip::LayeredDirections stems = flip::stem_overrides(document, layout_id);
  const auto resolve_each = [&] {
    return engraving::par_map(document, entries, [&](const ResolveEntry& entry) {
      const auto i = static_cast<std::size_t>(&entry - entries.data());
      if (i + kPrefetchAhead < entries.size()) prefetch_event(document, entries[i + kPrefetchAhead].event_position);
      return resolved_event_of(document, layout_id, staves, stems, entry);
    });
  };
  const auto build_index = [&] {
    return reuse ? patched_index(document, entries, *reuse) : fresh_index(document, entries);
  };

  // The index needs only the entries: with workers to spare, one of them
  // builds it while the others and the caller resolve the events.
  if (engraving::par_workers(document, entries.size()) >= 2) {
    std::tie(out.index, out.events) = engraving::par_join(build_index, resolve_each);
  } else {
    out.events = resolve_each();
    out.index = build_index();
  }
  return out;
}

ResolveReuse ResolvedEvents::reuse() const {
  ResolveReuse r;
  if (!entries) return r;
  r.event_identities.reserve(entries->size());
  for (const auto& e : *entries) r.event_identities.push_back(identity_at(*document, e.event_position));
  r.entries = entries;
  r.index = index;
  return r;
}

DisplayPitches ResolvedEvents::display_pitches_of(const model::Event& event) const {
  if (const auto it = index.find(identity_of(event)); it != index.end())
    return DisplayPitches{events[it->second].display_pitches.view()};
  return DisplayPitches{engraving::display_pitches(*document, layout_id, event)};
}

}  // namespace resolve
