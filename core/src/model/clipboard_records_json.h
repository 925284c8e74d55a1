#pragma once
// JSON forms of clipboard fragments, their events and markings. A marking is
// an object whose one member names the variant and holds its content; on the
// tracking reader the variant name adds no step to a reported path. A
// fragment leaves out empty omitted ties and an absent range; an event
// writes all thirteen members; a chord marking leaves out empty degrees and
// an absent offset but writes a null diagram.

#include <utility>

#include "model/chords_json.h"
#include "model/clipboard_records.h"
#include "model/events_json.h"
#include "model/index_codecs.h"
#include "model/marks_json.h"
#include "model/notation_json.h"
#include "model/paste_records_json.h"
#include "model/technique_kind_json.h"
#include "pitch/pitch_json.h"
#include "rational/rational_json.h"
#include "records/enums.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::Describe<paste::marking::Tie> {
  using T = paste::marking::Tie;
  static constexpr std::string_view name = "Marking::Tie";
  static constexpr bool variant = true;
  static constexpr auto fields = std::tuple{records::field_with<records::UsizeCodec>("to", &T::to)};
};

template <>
struct records::Describe<paste::marking::PartialTie> {
  using T = paste::marking::PartialTie;
  static constexpr std::string_view name = "Marking::PartialTie";
  static constexpr bool variant = true;
  static constexpr auto fields =
      std::tuple{records::field_with<records::UsizeCodec>("to", &T::to), records::field("held", &T::held)};
};

template <>
struct records::Describe<paste::marking::Slur> {
  using T = paste::marking::Slur;
  static constexpr std::string_view name = "Marking::Slur";
  static constexpr bool variant = true;
  static constexpr auto fields = std::tuple{records::field_with<records::UsizeCodec>("to", &T::to)};
};

template <>
struct records::Describe<paste::marking::Dynamic> {
  using T = paste::marking::Dynamic;
  static constexpr std::string_view name = "Marking::Dynamic";
  static constexpr bool variant = true;
  static constexpr auto fields = std::tuple{records::field("text", &T::text)};
};

template <>
struct records::Describe<paste::marking::Arpeggio> {
  using T = paste::marking::Arpeggio;
  static constexpr std::string_view name = "Marking::Arpeggio";
  static constexpr bool variant = true;
  static constexpr auto fields = std::tuple{records::field("direction", &T::direction)};
};

template <>
struct records::Describe<paste::marking::Articulation> {
  using T = paste::marking::Articulation;
  static constexpr std::string_view name = "Marking::Articulation";
  static constexpr bool variant = true;
  static constexpr auto fields = std::tuple{records::field("kind", &T::kind)};
};

template <>
struct records::Describe<paste::marking::Ornament> {
  using T = paste::marking::Ornament;
  static constexpr std::string_view name = "Marking::Ornament";
  static constexpr bool variant = true;
  static constexpr auto fields =
      std::tuple{records::field("kind", &T::kind), records::field("accidental", &T::accidental),
                 records::field_with<model::OptionalUsizeCodec>("wavy_line_end", &T::wavy_line_end)};
};

template <>
struct records::Describe<paste::marking::Tuplet> {
  using T = paste::marking::Tuplet;
  static constexpr std::string_view name = "Marking::Tuplet";
  static constexpr bool variant = true;
  static constexpr auto fields =
      std::tuple{records::field_with<model::UsizeListCodec>("members", &T::members),
                 records::field("actual", &T::actual), records::field("normal", &T::normal),
                 records::field("bracket", &T::bracket).defaulted(),
                 records::field("authored_exception_id", &T::authored_exception_id)};
};

template <>
struct records::Describe<paste::marking::Beam> {
  using T = paste::marking::Beam;
  static constexpr std::string_view name = "Marking::Beam";
  static constexpr bool variant = true;
  static constexpr auto fields = std::tuple{records::field_with<model::UsizeListCodec>("members", &T::members),
                                            records::field("policy", &T::policy)};
};

template <>
struct records::Describe<paste::marking::Chord> {
  using T = paste::marking::Chord;
  static constexpr std::string_view name = "Marking::Chord";
  static constexpr bool variant = true;
  static constexpr auto fields = std::tuple{records::field("text", &T::text),
                                            records::field("visible", &T::visible),
                                            records::field("components", &T::components),
                                            records::field("marked_unparsed", &T::marked_unparsed),
                                            records::field("diagram", &T::diagram),
                                            records::field("degrees", &T::degrees).defaulted().omit_empty(),
                                            records::field("offset", &T::offset).defaulted().omit_absent()};
};

template <>
struct records::Describe<paste::marking::Lyric> {
  using T = paste::marking::Lyric;
  static constexpr std::string_view name = "Marking::Lyric";
  static constexpr bool variant = true;
  static constexpr auto fields = std::tuple{records::field("line_id", &T::line_id), records::field("text", &T::text),
                                            records::field("join", &T::join),
                                            records::field("elision", &T::elision).defaulted()};
};

template <>
struct records::Describe<paste::marking::Technique> {
  using T = paste::marking::Technique;
  static constexpr std::string_view name = "Marking::Technique";
  static constexpr bool variant = true;
  static constexpr auto fields = std::tuple{records::field("kind", &T::kind), records::field("text", &T::text)};
};

template <>
struct records::Describe<paste::marking::GuitarTechnique> {
  using T = paste::marking::GuitarTechnique;
  static constexpr std::string_view name = "Marking::GuitarTechnique";
  static constexpr bool variant = true;
  static constexpr auto fields =
      std::tuple{records::field("kind", &T::kind), records::field("bend_semitones", &T::bend_semitones)};
};

template <>
struct records::Describe<paste::marking::Tremolo> {
  using T = paste::marking::Tremolo;
  static constexpr std::string_view name = "Marking::Tremolo";
  static constexpr bool variant = true;
  static constexpr auto fields =
      std::tuple{records::field("kind", &T::kind), records::field("strokes", &T::strokes),
                 records::field_with<model::OptionalUsizeCodec>("pair", &T::pair)};
};

template <>
struct records::Describe<paste::marking::Text> {
  using T = paste::marking::Text;
  static constexpr std::string_view name = "Marking::Text";
  static constexpr bool variant = true;
  static constexpr auto fields = std::tuple{records::field("style_id", &T::style_id), records::field("text", &T::text),
                                            records::field("visible", &T::visible), records::field("edge", &T::edge)};
};

template <>
struct records::Describe<paste::marking::AccidentalDisplay> {
  using T = paste::marking::AccidentalDisplay;
  static constexpr std::string_view name = "Marking::AccidentalDisplay";
  static constexpr bool variant = true;
  static constexpr auto fields =
      std::tuple{records::field_with<records::UsizeCodec>("pitch_index", &T::pitch_index),
                 records::field("policy", &T::policy), records::field("parentheses", &T::parentheses),
                 records::field("bracket", &T::bracket)};
};

template <>
struct records::Describe<paste::marking::HarpPedal> {
  using T = paste::marking::HarpPedal;
  static constexpr std::string_view name = "Marking::HarpPedal";
  static constexpr bool variant = true;
  static constexpr auto fields =
      std::tuple{records::field("edge", &T::edge),
                 records::field_with<records::FixedSeqCodec<model::HarpPedalSettings>>("settings", &T::settings),
                 records::field("changed_only", &T::changed_only), records::field("display", &T::display)};
};

template <>
struct records::Describe<paste::marking::Span> {
  using T = paste::marking::Span;
  static constexpr std::string_view name = "Marking::Span";
  static constexpr bool variant = true;
  static constexpr auto fields =
      std::tuple{records::field("kind", &T::kind), records::field("args", &T::args),
                 records::field("start_edge", &T::start_edge), records::field("end_edge", &T::end_edge),
                 records::field_with<records::UsizeCodec>("to", &T::to)};
};

template <>
struct records::Describe<paste::marking::Glissando> {
  using T = paste::marking::Glissando;
  static constexpr std::string_view name = "Marking::Glissando";
  static constexpr bool variant = true;
  static constexpr auto fields = std::tuple{records::field("kind", &T::kind), records::field("line", &T::line),
                                            records::field_with<records::UsizeCodec>("to", &T::to)};
};

template <>
struct records::ExternalDescribe<paste::Marking> {
  static constexpr std::string_view name = "Marking";
  static constexpr bool external = true;
  static constexpr std::array<std::string_view, 19> tags{
      "Tie",   "PartialTie", "Slur",  "Dynamic",   "Arpeggio",        "Articulation", "Ornament",
      "Tuplet", "Beam",      "Chord", "Lyric",     "Technique",       "GuitarTechnique", "Tremolo",
      "Text",  "AccidentalDisplay", "HarpPedal", "Span", "Glissando"};
};

namespace paste {

// Reads a marking like any externally tagged enumeration, except that on the
// tracking reader its content stands at the marking's own path: a key the
// content does not take is reported as if the content stood in its place.
struct MarkingCodec : records::Codec<Marking> {
  using Base = records::Codec<Marking>;

  static records::Result<Marking> read(records::TextIn& in, const records::KeyPath* path) {
    json::Reader& r = in.r;
    // Bare names, other values and untracked reads carry no key to report.
    if (!path || r.peek_ws() != '{') return Base::read(in, path);
    if (auto e = r.enter(); !e) return std::unexpected(e.error());
    r.eat();
    auto key = records::detail::read_variant_key(r);
    if (!key) return std::unexpected(key.error());
    auto i = Base::match(*key);
    if (!i) return std::unexpected(r.fix_position(std::move(i.error())));
    if (auto e = r.parse_colon(); !e) return std::unexpected(e.error());
    records::Result<Marking> out = records::unpositioned("variant index out of range");
    content(*i, in, *path, out, std::make_index_sequence<std::variant_size_v<Marking>>{});
    if (!out) return out;
    r.leave();
    if (auto e = records::detail::close_variant_object(r); !e) return std::unexpected(e.error());
    return out;
  }

 private:
  template <std::size_t... I>
  static void content(std::size_t i, records::TextIn& in, const records::KeyPath& path, records::Result<Marking>& out,
                      std::index_sequence<I...>) {
    ((i == I ? (out = content_one<I>(in, path), true) : false), ...);
  }
  template <std::size_t I>
  static records::Result<Marking> content_one(records::TextIn& in, const records::KeyPath& path) {
    using V = std::variant_alternative_t<I, Marking>;
    auto v = records::RecordCodec<V>::read(in, &path);
    if (!v) return std::unexpected(v.error());
    return Marking(std::in_place_index<I>, std::move(*v));
  }
};

using MarkingListCodec = records::ListCodec<Marking, MarkingCodec>;

}  // namespace paste

template <>
struct records::Describe<paste::FragmentEvent> {
  using T = paste::FragmentEvent;
  static constexpr std::string_view name = "FragmentEvent";
  // `tuplet` has no default: the array form must spell it out (null for none).
  static constexpr auto fields =
      std::tuple{records::field("flags", &T::flags).defaulted(),
                 records::field("zudadava", &T::zudadava).defaulted(),
                 records::field("source_id", &T::source_id),
                 records::field("offset", &T::offset),
                 records::field("duration", &T::duration),
                 records::field("kind", &T::kind),
                 records::field("pitches", &T::pitches),
                 records::field("voice_id", &T::voice_id),
                 records::field_with<records::UsizeCodec>("staff_role", &T::staff_role),
                 records::field_with<records::UsizeCodec>("voice_role", &T::voice_role),
                 records::field("source_assignment", &T::source_assignment),
                 records::field("tuplet", &T::tuplet),
                 records::field_with<paste::MarkingListCodec>("markings", &T::markings)};
};

template <>
struct records::Describe<paste::Fragment> {
  using T = paste::Fragment;
  static constexpr std::string_view name = "Fragment";
  static constexpr auto fields =
      std::tuple{records::field("source_document_id", &T::source_document_id).defaulted(),
                 records::field("source_assignment", &T::source_assignment),
                 records::field("events", &T::events),
                 records::field("relations", &T::relations),
                 records::field("omitted_relations", &T::omitted_relations),
                 records::field("omitted_ties", &T::omitted_ties).defaulted().omit_empty(),
                 records::field("range", &T::range).defaulted().omit_absent()};
};

// Instantiated once, in clipboard_records_json.cpp.
QM_RECORD_EXTERN(paste::marking::Tie);
QM_RECORD_EXTERN(paste::marking::PartialTie);
QM_RECORD_EXTERN(paste::marking::Slur);
QM_RECORD_EXTERN(paste::marking::Dynamic);
QM_RECORD_EXTERN(paste::marking::Arpeggio);
QM_RECORD_EXTERN(paste::marking::Articulation);
QM_RECORD_EXTERN(paste::marking::Ornament);
QM_RECORD_EXTERN(paste::marking::Tuplet);
QM_RECORD_EXTERN(paste::marking::Beam);
QM_RECORD_EXTERN(paste::marking::Chord);
QM_RECORD_EXTERN(paste::marking::Lyric);
QM_RECORD_EXTERN(paste::marking::Technique);
QM_RECORD_EXTERN(paste::marking::GuitarTechnique);
QM_RECORD_EXTERN(paste::marking::Tremolo);
QM_RECORD_EXTERN(paste::marking::Text);
QM_RECORD_EXTERN(paste::marking::AccidentalDisplay);
QM_RECORD_EXTERN(paste::marking::HarpPedal);
QM_RECORD_EXTERN(paste::marking::Span);
QM_RECORD_EXTERN(paste::marking::Glissando);
QM_RECORD_EXTERN(paste::FragmentEvent);
QM_RECORD_EXTERN(paste::Fragment);
