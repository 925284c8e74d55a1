#pragma once
// JSON forms of events and the records that relate them. An event leads with
// its flags when it has any; a tuplet group leaves out an "auto" bracket; a
// span always writes its args, null included.

#include "model/events.h"
#include "pitch/pitch_json.h"
#include "rational/rational_json.h"
#include "records/enums.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::Describe<model::Provenance> {
  using P = model::Provenance;
  static constexpr std::string_view name = "Provenance";
  // source_id and detail have no default: the array form spells them out.
  static constexpr auto fields = std::tuple{records::field("origin", &P::origin),
                                            records::field("source_id", &P::source_id).omit_absent(),
                                            records::field("source_digest", &P::source_digest),
                                            records::field("detail", &P::detail).omit_absent()};
};

template <>
struct records::Describe<model::Tuplet> {
  using T = model::Tuplet;
  static constexpr std::string_view name = "Tuplet";
  static constexpr auto fields = std::tuple{records::field("actual", &T::actual), records::field("normal", &T::normal),
                                            records::field("unit", &T::unit)};
};

template <>
struct records::Describe<model::Event> {
  using E = model::Event;
  static constexpr std::string_view name = "Event";
  static constexpr auto fields = std::tuple{records::field("flags", &E::flags).defaulted().omit_empty(),
                                            records::field("id", &E::id),
                                            records::field("measure_id", &E::measure_id),
                                            records::field("voice_id", &E::voice_id),
                                            records::field("offset", &E::offset),
                                            records::field("duration", &E::duration),
                                            records::field("kind", &E::kind),
                                            records::field("pitches", &E::pitches),
                                            records::field("provenance", &E::provenance),
                                            records::field("tuplet", &E::tuplet).defaulted().omit_absent()};
};

template <>
struct records::EnumDescribe<model::TupletBracket> {
  static constexpr std::string_view name = "TupletBracket";
  static constexpr std::array<std::string_view, 3> tags{"auto", "always", "never"};
};

template <>
struct records::Describe<model::TupletRelation> {
  using T = model::TupletRelation;
  static constexpr std::string_view name = "TupletRelation";
  static constexpr auto fields = std::tuple{
      records::field("event_ids", &T::event_ids), records::field("actual", &T::actual),
      records::field("normal", &T::normal),
      records::field("bracket", &T::bracket).defaulted().omit_if(+[](const model::TupletBracket& b) {
        return b == model::TupletBracket::Auto;
      })};
};

template <>
struct records::Describe<model::Tie> {
  using T = model::Tie;
  static constexpr std::string_view name = "Tie";
  static constexpr auto fields = std::tuple{records::field("id", &T::id), records::field("from_event", &T::from_event),
                                            records::field("to_event", &T::to_event)};
};

template <>
struct records::Describe<model::Slur> {
  using T = model::Slur;
  static constexpr std::string_view name = "Slur";
  static constexpr auto fields = std::tuple{records::field("id", &T::id), records::field("from_event", &T::from_event),
                                            records::field("to_event", &T::to_event)};
};

template <>
struct records::EnumDescribe<model::TieMode> {
  static constexpr std::string_view name = "TieMode";
  static constexpr std::array<std::string_view, 3> tags{"both", "sound_only", "zudadava_only"};
};

template <>
struct records::Describe<model::TiePitchMode> {
  using T = model::TiePitchMode;
  static constexpr std::string_view name = "TiePitchMode";
  static constexpr auto fields = std::tuple{records::field("pitch", &T::pitch).defaulted().omit_absent(),
                                            records::field("mode", &T::mode)};
};

template <>
struct records::EnumDescribe<model::SustainTieKind> {
  static constexpr std::string_view name = "SustainTieKind";
  static constexpr std::array<std::string_view, 4> tags{"arpeggio_hold", "grace_to_principal",
                                                        "principal_to_leading_grace", "grace_to_grace"};
};

template <>
struct records::Describe<model::SustainTie> {
  using T = model::SustainTie;
  static constexpr std::string_view name = "SustainTie";
  static constexpr auto fields = std::tuple{
      records::field("id", &T::id), records::field("kind", &T::kind), records::field("from_event", &T::from_event),
      records::field("to_event", &T::to_event), records::field("pitches", &T::pitches).defaulted().omit_empty()};
};

template <>
struct records::Describe<model::Anchor> {
  using T = model::Anchor;
  static constexpr std::string_view name = "Anchor";
  static constexpr auto fields =
      std::tuple{records::field("event_id", &T::event_id), records::field("edge", &T::edge).defaulted()};
};

template <>
struct records::Describe<model::Span> {
  using T = model::Span;
  static constexpr std::string_view name = "Span";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id), records::field("kind", &T::kind), records::field("start", &T::start),
                 records::field("end", &T::end), records::field("args", &T::args).defaulted()};
};

template <>
struct records::Describe<model::BeamGroup> {
  using T = model::BeamGroup;
  static constexpr std::string_view name = "BeamGroup";
  static constexpr auto fields = std::tuple{records::field("id", &T::id), records::field("event_ids", &T::event_ids),
                                            records::field("policy", &T::policy)};
};

template <>
struct records::Describe<model::AuthoredException> {
  using T = model::AuthoredException;
  static constexpr std::string_view name = "AuthoredException";
  // Every key is required, the flag included: there is no default of false.
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id),         records::field("kind", &T::kind),
                 records::field("event_ids", &T::event_ids), records::field("actual", &T::actual),
                 records::field("normal", &T::normal), records::field("authored_exception", &T::authored_exception)};
};

template <>
struct records::Describe<model::ChordMemberStyle> {
  using T = model::ChordMemberStyle;
  static constexpr std::string_view name = "ChordMemberStyle";
  static constexpr auto fields =
      std::tuple{records::field_with<records::UsizeCodec>("pitch_index", &T::pitch_index),
                 records::field("flags", &T::flags).defaulted().omit_empty(),
                 records::field("cue_silent", &T::cue_silent).defaulted()};
};

// Instantiated once, in events_json.cpp.
QM_RECORD_EXTERN(model::Provenance);
QM_RECORD_EXTERN(model::Tuplet);
QM_RECORD_EXTERN(model::Event);
QM_RECORD_EXTERN(model::TupletRelation);
QM_RECORD_EXTERN(model::Tie);
QM_RECORD_EXTERN(model::Slur);
QM_RECORD_EXTERN(model::TiePitchMode);
QM_RECORD_EXTERN(model::SustainTie);
QM_RECORD_EXTERN(model::Anchor);
QM_RECORD_EXTERN(model::Span);
QM_RECORD_EXTERN(model::BeamGroup);
QM_RECORD_EXTERN(model::AuthoredException);
QM_RECORD_EXTERN(model::ChordMemberStyle);
