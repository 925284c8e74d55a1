#pragma once
// Variants: alternative versions of a passage made from a source layout and
// assignment into a layout of their own, with the tables that relate their
// staves, voices, records and events to the source's, and the state each
// paired event had when the pair was made.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "json/value.h"
#include "model/ensemble.h"
#include "model/events.h"
#include "model/notation.h"
#include "pitch/pitch.h"
#include "rational/rational.h"

namespace model {

// One event as a variant saw it, with its context.
struct VariantEventState {
  std::string measure_id;
  rational::Rational offset{};
  rational::Rational duration{};
  std::string kind;  // as an event's kind
  std::vector<pitch::Pitch> pitches;
  std::vector<std::string> flags;
  std::optional<Tuplet> tuplet;
  std::uint64_t staff_role = 0;
  std::uint64_t voice_role = 0;
  Instrument instrument;
  zudadava::EventZudadava zudadava;
  json::Value attachments;  // marks attached to the event

  friend bool operator==(const VariantEventState&, const VariantEventState&) = default;
};

struct VariantEventMapping {
  std::string source_event_id;
  std::string variant_event_id;
  VariantEventState source_baseline;
  VariantEventState variant_baseline;

  friend bool operator==(const VariantEventMapping&, const VariantEventMapping&) = default;
};

struct Variant {
  std::string id;
  std::string name;
  std::string layout_id;
  std::string source_layout_id;
  std::string template_layout_id;
  std::string source_assignment_id;
  std::string assignment_id;
  std::uint64_t source_revision = 0;
  json::Value source_context_baseline;
  std::optional<Projection> source_projection;
  Instrument target_instrument;
  std::map<std::string, std::string> staff_mapping;  // source staff id -> variant staff id
  std::map<std::string, std::string> voice_mapping;
  std::map<std::string, std::uint64_t> staff_roles;
  std::map<std::string, std::uint64_t> voice_roles;
  // Source record id -> variant record id; "rehearsal:" + a mark id maps a
  // rehearsal mark to its copy.
  std::map<std::string, std::string> record_id_mapping;
  std::vector<VariantEventMapping> event_mapping;

  friend bool operator==(const Variant&, const Variant&) = default;
};

}  // namespace model
