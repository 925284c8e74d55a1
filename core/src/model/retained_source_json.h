#pragma once
// JSON forms of the retained MusicXML source, its source objects and timed
// directions. The source is always written and read through the wire record
// `SourceWire`, which leaves out what the text already implies: the imported
// bytes when they equal the text's bytes, and each derived list when it
// equals what a re-import of the text gives. Reading puts them back.

#include <cstring>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "model/fidelity_names.h"
#include "model/fixed_seq_json.h"
#include "model/retained_source.h"
#include "rational/rational_json.h"
#include "records/enums.h"
#include "records/instantiate.h"
#include "records/record.h"

namespace musicxml {

// What a re-import of a text derives.
struct DerivedSourceLists {
  std::vector<MusicXmlSourceObject> objects;
  std::vector<TimedMusicXmlDirection> timed_directions;
};

using Derivation = std::expected<std::shared_ptr<const DerivedSourceLists>, std::string>;

inline constexpr std::string_view kNoImporter = "MusicXML import is not available";

// Filled by the MusicXML importer: runs the derivation memo's fill for `xml`
// (a full re-import under the memo's lock) and hands out the memo's lists, or
// the message of the step that failed. Until the importer provides it every
// derivation fails, so writers keep both lists and readers need them.
inline Derivation derived_source_lists(std::string_view /*xml*/) { return std::unexpected(std::string(kNoImporter)); }

// The stored form; a missing or null optional member is put back on reading.
struct SourceWire {
  std::string xml;
  std::string xml_digest;
  std::optional<std::vector<std::uint8_t>> original_bytes;
  std::string format;
  std::string source_digest;
  std::optional<std::vector<MusicXmlSourceObject>> objects;
  std::optional<std::vector<TimedMusicXmlDirection>> timed_directions;

  friend bool operator==(const SourceWire&, const SourceWire&) = default;
};

inline bool bytes_equal_text(const std::vector<std::uint8_t>& bytes, std::string_view text) {
  return bytes.size() == text.size() && (text.empty() || std::memcmp(bytes.data(), text.data(), text.size()) == 0);
}

// The wire form of `source`, given the derivation of its text (a failed one
// keeps both lists).
inline SourceWire to_wire(const MusicXmlSource& source, const Derivation& derived) {
  SourceWire w{source.xml, source.xml_digest, std::nullopt, source.format, source.source_digest, std::nullopt,
               std::nullopt};
  if (!bytes_equal_text(source.original_bytes, source.xml)) w.original_bytes = source.original_bytes;
  if (!derived || (*derived)->objects != source.objects) w.objects = source.objects;
  if (!derived || (*derived)->timed_directions != source.timed_directions) w.timed_directions = source.timed_directions;
  return w;
}

// The whole record from its wire form; `derive` runs only when a list is
// missing, and its failure fails the read.
template <class Derive>
json::Result<MusicXmlSource> from_wire(SourceWire&& w, Derive&& derive) {
  MusicXmlSource out;
  out.xml = std::move(w.xml);
  out.xml_digest = std::move(w.xml_digest);
  out.format = std::move(w.format);
  out.source_digest = std::move(w.source_digest);
  if (w.original_bytes) out.original_bytes = std::move(*w.original_bytes);
  else out.original_bytes.assign(out.xml.begin(), out.xml.end());
  if (!w.objects || !w.timed_directions) {
    const Derivation derived = derive(std::string_view(out.xml));
    if (!derived) return json::fail("MusicXML source carrier: " + derived.error());
    out.objects = w.objects ? std::move(*w.objects) : (*derived)->objects;
    out.timed_directions = w.timed_directions ? std::move(*w.timed_directions) : (*derived)->timed_directions;
  } else {
    out.objects = std::move(*w.objects);
    out.timed_directions = std::move(*w.timed_directions);
  }
  return out;
}

// A byte range is the array [start, end].
using ByteRangeCodec = records::FixedSeqCodec<std::pair<std::uint64_t, std::uint64_t>>;

}  // namespace musicxml

template <>
struct records::EnumDescribe<musicxml::MusicXmlFidelityState> {
  static constexpr std::string_view name = "MusicXmlFidelityState";
  static constexpr auto tags = model::kFidelityStateNames;
};

template <>
struct records::Describe<musicxml::MusicXmlSourceObject> {
  using T = musicxml::MusicXmlSourceObject;
  static constexpr std::string_view name = "MusicXmlSourceObject";
  // The optional texts have no default: the array form spells all thirteen.
  static constexpr auto fields =
      std::tuple{records::field("source_id", &T::source_id),
                 records::field("source_path", &T::source_path),
                 records::field_with<musicxml::ByteRangeCodec>("source_byte_range", &T::source_byte_range),
                 records::field("category", &T::category),
                 records::field("target_event_id", &T::target_event_id),
                 records::field("chord_member", &T::chord_member),
                 records::field("source_chord_group", &T::source_chord_group),
                 records::field("source_chord_member", &T::source_chord_member),
                 records::field("instrument_ref", &T::instrument_ref),
                 records::field("target_drum_identity", &T::target_drum_identity),
                 records::field("target_baseline", &T::target_baseline),
                 records::field("state", &T::state),
                 records::field("detail", &T::detail)};
};

template <>
struct records::Describe<musicxml::TimedMusicXmlDirection> {
  using T = musicxml::TimedMusicXmlDirection;
  static constexpr std::string_view name = "TimedMusicXmlDirection";
  static constexpr auto fields = std::tuple{records::field("id", &T::id),
                                            records::field("measure_id", &T::measure_id),
                                            records::field("staff_id", &T::staff_id),
                                            records::field("voice_id", &T::voice_id),
                                            records::field("offset", &T::offset),
                                            records::field("playback_offset", &T::playback_offset),
                                            records::field("kind", &T::kind),
                                            records::field("text", &T::text),
                                            records::field("source_id", &T::source_id),
                                            records::field("legacy_object_id", &T::legacy_object_id),
                                            records::field("source_xml", &T::source_xml),
                                            records::field("legacy_baseline", &T::legacy_baseline)};
};

template <>
struct records::Describe<musicxml::SourceWire> {
  using T = musicxml::SourceWire;
  static constexpr std::string_view name = "SourceWire";
  static constexpr auto fields =
      std::tuple{records::field("xml", &T::xml),
                 records::field("xml_digest", &T::xml_digest),
                 // Defaulted: a two-text array fails at `format`, not here.
                 records::field("original_bytes", &T::original_bytes).defaulted().omit_absent(),
                 records::field("format", &T::format),
                 records::field("source_digest", &T::source_digest),
                 records::field("objects", &T::objects).defaulted().omit_absent(),
                 records::field("timed_directions", &T::timed_directions).defaulted().omit_absent()};
};

// The retained source reads and writes through its wire record.
template <>
struct records::Codec<musicxml::MusicXmlSource> {
  using Wire = records::RecordCodec<musicxml::SourceWire>;
  static Result<musicxml::MusicXmlSource> read(TextIn& in, const KeyPath* path) {
    auto w = Wire::read(in, path);
    if (!w) return std::unexpected(w.error());
    return musicxml::from_wire(std::move(*w), &musicxml::derived_source_lists);
  }
  template <class Node>
  static Result<musicxml::MusicXmlSource> read_tree(const Node& n) {
    auto w = Wire::read_tree(n);
    if (!w) return std::unexpected(w.error());
    return musicxml::from_wire(std::move(*w), &musicxml::derived_source_lists);
  }
  template <class S>
  static void write(S& s, const musicxml::MusicXmlSource& v) {
    Wire::write(s, musicxml::to_wire(v, musicxml::derived_source_lists(v.xml)));
  }
};

// Instantiated once, in retained_source_json.cpp.
QM_RECORD_EXTERN(musicxml::MusicXmlSourceObject);
QM_RECORD_EXTERN(musicxml::TimedMusicXmlDirection);
QM_RECORD_EXTERN(musicxml::SourceWire);
