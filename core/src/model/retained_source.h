#pragma once
// The MusicXML source a document was imported from, kept so that exports can
// restore its presentation and baselines can be verified: the text, its
// digest, the container format, the imported bytes and their digest, and two
// lists a re-import of the text derives (per-object source links and timed
// directions).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "json/value.h"
#include "rational/rational.h"

namespace musicxml {

// How faithfully the import represents a source element.
enum class MusicXmlFidelityState : std::uint8_t {
  Preserved,
  ConvertedWithDifferences,
  RequiresReview,
  Unsupported,
  NotAssessed,
};

// One source element (or one note's layout offsets) linked to the import.
struct MusicXmlSourceObject {
  std::string source_id;
  std::string source_path;
  std::pair<std::uint64_t, std::uint64_t> source_byte_range{};  // start, end
  std::string category;
  std::optional<std::string> target_event_id;
  std::uint64_t chord_member = 0;
  std::optional<std::string> source_chord_group;
  std::uint64_t source_chord_member = 0;
  std::optional<std::string> instrument_ref;
  json::Value target_drum_identity;
  json::Value target_baseline;  // null, or 64 hexadecimal digits
  MusicXmlFidelityState state = MusicXmlFidelityState::Preserved;
  std::string detail;

  friend bool operator==(const MusicXmlSourceObject&, const MusicXmlSourceObject&) = default;
};

// A direction the MusicXML reader found at a point of time.
struct TimedMusicXmlDirection {
  std::string id;
  std::string measure_id;
  std::string staff_id;
  std::optional<std::string> voice_id;
  rational::Rational offset{};
  rational::Rational playback_offset{};
  std::string kind;
  std::string text;
  std::string source_id;
  std::optional<std::string> legacy_object_id;
  std::string source_xml;
  json::Value legacy_baseline;

  friend bool operator==(const TimedMusicXmlDirection&, const TimedMusicXmlDirection&) = default;
};

// A capture makes `original_bytes` equal to the bytes of `xml`, `format`
// "musicxml" and both digests equal; the record does not enforce it (the
// baseline check does before it trusts a source).
struct MusicXmlSource {
  std::string xml;
  std::string xml_digest;
  std::vector<std::uint8_t> original_bytes;
  std::string format;
  std::string source_digest;
  std::vector<MusicXmlSourceObject> objects;
  std::vector<TimedMusicXmlDirection> timed_directions;

  friend bool operator==(const MusicXmlSource&, const MusicXmlSource&) = default;
};

}  // namespace musicxml
