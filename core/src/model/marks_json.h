#pragma once
// JSON forms of the marks on events. Every optional key is left out when
// absent and may also be left off the end of the array form; a tremolo
// leaves out an empty pair; a harp pedal mark always has seven settings; a
// shaping always writes its curve, null included.

#include "model/events_json.h"
#include "model/fixed_seq_json.h"
#include "model/marks.h"
#include "rational/rational_json.h"
#include "records/enums.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::Describe<model::DynamicMark> {
  using T = model::DynamicMark;
  static constexpr std::string_view name = "DynamicMark";
  static constexpr auto fields = std::tuple{records::field("id", &T::id), records::field("text", &T::text),
                                            records::field("anchor_event_id", &T::anchor_event_id)};
};

template <>
struct records::Describe<model::Articulation> {
  using T = model::Articulation;
  static constexpr std::string_view name = "Articulation";
  static constexpr auto fields = std::tuple{records::field("id", &T::id), records::field("kind", &T::kind),
                                            records::field("anchor_event_id", &T::anchor_event_id)};
};

template <>
struct records::EnumDescribe<model::OrnamentKind> {
  static constexpr std::string_view name = "OrnamentKind";
  static constexpr std::array<std::string_view, 11> tags{
      "trill-mark",   "mordent",       "inverted-mordent", "turn",  "inverted-turn", "delayed-turn",
      "vertical-turn", "shake",        "schleifer",        "haydn", "double-mordent"};
};

template <>
struct records::Describe<model::Ornament> {
  using T = model::Ornament;
  static constexpr std::string_view name = "Ornament";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id), records::field("kind", &T::kind),
                 records::field("anchor_event_id", &T::anchor_event_id),
                 records::field("accidental", &T::accidental).defaulted().omit_absent(),
                 records::field("wavy_line_end_event_id", &T::wavy_line_end_event_id).defaulted().omit_absent()};
};

template <>
struct records::Describe<model::Tremolo> {
  using T = model::Tremolo;
  static constexpr std::string_view name = "Tremolo";
  // A present pair must be a string: null is refused, not read as absent.
  static constexpr auto fields = std::tuple{
      records::field("id", &T::id), records::field("kind", &T::kind), records::field("strokes", &T::strokes),
      records::field("anchor_event_id", &T::anchor_event_id),
      records::field("pair_id", &T::pair_id).defaulted().omit_empty()};
};

template <>
struct records::Describe<model::Arpeggio> {
  using T = model::Arpeggio;
  static constexpr std::string_view name = "Arpeggio";
  static constexpr auto fields = std::tuple{records::field("id", &T::id), records::field("event_id", &T::event_id),
                                            records::field("direction", &T::direction)};
};

template <>
struct records::Describe<model::GlissandoLine> {
  using T = model::GlissandoLine;
  static constexpr std::string_view name = "GlissandoLine";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id), records::field("kind", &T::kind),
                 records::field("from_event", &T::from_event), records::field("to_event", &T::to_event),
                 records::field("line", &T::line)};
};

template <>
struct records::Describe<model::HarpPedalMark> {
  using T = model::HarpPedalMark;
  static constexpr std::string_view name = "HarpPedalMark";
  // Every key is required, changed_only included: there is no default.
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id), records::field("anchor", &T::anchor),
                 records::field_with<records::FixedSeqCodec<model::HarpPedalSettings>>("settings", &T::settings),
                 records::field("changed_only", &T::changed_only), records::field("display", &T::display)};
};

template <>
struct records::EnumDescribe<model::AccidentalPolicy> {
  static constexpr std::string_view name = "AccidentalPolicy";
  static constexpr std::array<std::string_view, 4> tags{"editorial", "courtesy", "forced", "suppressed"};
};

template <>
struct records::Describe<model::AccidentalDisplay> {
  using T = model::AccidentalDisplay;
  static constexpr std::string_view name = "AccidentalDisplay";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id), records::field("event_id", &T::event_id),
                 records::field_with<records::UsizeCodec>("pitch_index", &T::pitch_index),
                 records::field("policy", &T::policy).defaulted().omit_absent(),
                 records::field("parentheses", &T::parentheses).defaulted(),
                 records::field("bracket", &T::bracket).defaulted()};
};

template <>
struct records::Describe<model::PlaybackShaping> {
  using T = model::PlaybackShaping;
  static constexpr std::string_view name = "PlaybackShaping";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id),
                 records::field("event_id", &T::event_id).defaulted().omit_absent(),
                 records::field("span_id", &T::span_id).defaulted().omit_absent(),
                 records::field("velocity_offset", &T::velocity_offset).defaulted().omit_absent(),
                 records::field("curve", &T::curve).defaulted(),
                 records::field("technique", &T::technique).defaulted().omit_absent(),
                 records::field("onset_offset", &T::onset_offset).defaulted().omit_absent(),
                 records::field("duration_offset", &T::duration_offset).defaulted().omit_absent()};
};

// Instantiated once, in marks_json.cpp.
QM_RECORD_EXTERN(model::DynamicMark);
QM_RECORD_EXTERN(model::Articulation);
QM_RECORD_EXTERN(model::Ornament);
QM_RECORD_EXTERN(model::Tremolo);
QM_RECORD_EXTERN(model::Arpeggio);
QM_RECORD_EXTERN(model::GlissandoLine);
QM_RECORD_EXTERN(model::HarpPedalMark);
QM_RECORD_EXTERN(model::AccidentalDisplay);
QM_RECORD_EXTERN(model::PlaybackShaping);
