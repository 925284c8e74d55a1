#pragma once
// Every event of a layout placed for engraving: its display staff, its place
// in the layout's event order, the pitches it shows there and the layout's
// stem override. Made once per layout and engraving run; the views borrow
// from the document, so a result lives no longer than the document.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "model/document.h"
#include "model/fx_hasher.h"
#include "pitch/pitch.h"
#include "rational/rational.h"

namespace resolve {

// One placed event; the fields in this order are the layout's sort key
// (the event's id breaks the last ties).
struct ResolveEntry {
  std::int64_t measure_order = 0;
  rational::Rational offset{};
  std::size_t staff_position = 0;  // among the layout's staves
  std::size_t voice_position = 0;  // in the document's voices
  std::size_t event_position = 0;  // in the document's events

  friend bool operator==(const ResolveEntry&, const ResolveEntry&) = default;
};

using PitchView = std::span<const pitch::Pitch>;

// Displayed pitches: a view of pitches held elsewhere (the event's own, in
// the common case) or a list of their own.
struct DisplayPitches {
  std::variant<PitchView, std::vector<pitch::Pitch>> pitches;

  PitchView view() const;
  bool borrowed() const { return std::holds_alternative<PitchView>(pitches); }
};

struct ResolvedEvent {
  DisplayPitches display_pitches;
  std::string_view event_id;
  std::string_view staff_id;       // the display staff's
  std::string_view assignment_id;  // the display staff's
  PitchView written_pitches;
  std::int64_t measure_order = 0;
  rational::Rational offset{};
  rational::Rational duration{};
  std::optional<bool> stem_down;  // none: the layout does not turn the stem
};

// The identity of an event record: its address, which stays while document
// states share the record and changes when an edit copies it. Kept as a
// number: it is only compared, never followed.
using EventIdentity = std::uintptr_t;
inline EventIdentity identity_of(const model::Event& event) { return reinterpret_cast<EventIdentity>(&event); }
// Open addressing: one allocation for the whole index, which a resolve fills
// with one entry per drawn event and a reuse copies whole.
using IdentityIndex = absl::flat_hash_map<EventIdentity, std::size_t, model::FxHash>;
using SharedEntries = std::shared_ptr<const std::vector<ResolveEntry>>;

// What a later resolve of the same layout takes over from an earlier result.
struct ResolveReuse {
  std::vector<EventIdentity> event_identities;  // per earlier entry, in order
  SharedEntries entries;
  IdentityIndex index;
};

struct ResolvedEvents {
  std::vector<ResolvedEvent> events;  // one per entry, in entry order
  const model::Document* document = nullptr;
  std::string layout_id;
  IdentityIndex index;  // event identity to position in `events`
  SharedEntries entries;

  ResolveReuse reuse() const;
  // The stored pitches when the event is in this result, else computed anew.
  DisplayPitches display_pitches_of(const model::Event& event) const;
};

ResolvedEvents resolve_events(const model::Document& document, std::string_view layout_id);
// A reuse state whose entries point past the document's events or the
// layout's staves is dropped and the events are resolved afresh.
ResolvedEvents resolve_events_reusing(const model::Document& document, std::string_view layout_id,
                                      std::optional<ResolveReuse> reuse);

}  // namespace resolve
