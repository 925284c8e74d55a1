#pragma once
// Pieces shared by the tie checks: the key a pitch is counted under at a tie's
// end, pitch-list matching that stays linear for large chords, the part
// lookups, and the pair and endpoint sets that refuse branching.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <absl/container/flat_hash_map.h>
#include <absl/container/flat_hash_set.h>

#include "model/document.h"
#include "persist/check.h"
#include "persist/ties.h"
#include "pitch/pitch.h"

namespace persist::ties_detail {

// The key under which a pitch is counted at a tie's endpoint. Two keys are
// equal exactly when `model::pitches_same_sounding` holds for their pitches.
struct SoundingPitchKey {
  enum class Form : std::uint8_t { Sounding, Written, Unpitched };
  Form form = Form::Unpitched;
  std::int64_t sounding = 0;  // step class + 12 * octave + alteration + 12
  std::string_view step;      // written form only; views the document's pitch
  std::int32_t alter_n = 0;
  std::int32_t alter_d = 1;
  std::int32_t octave = 0;

  friend bool operator==(const SoundingPitchKey&, const SoundingPitchKey&) = default;
};

SoundingPitchKey sounding_key(const pitch::Pitch& p);
inline SoundingPitchKey unpitched_key() { return {}; }

struct SoundingPitchKeyHash {
  std::size_t operator()(const SoundingPitchKey& k) const;
};

// Answers "does some pitch of the list sound like this one": a scan for
// ordinary chords, a hash set for large ones.
class PitchMatcher {
 public:
  explicit PitchMatcher(std::span<const pitch::Pitch> pitches);
  bool has(const pitch::Pitch& p) const;

 private:
  std::span<const pitch::Pitch> pitches_;
  std::unordered_set<SoundingPitchKey, SoundingPitchKeyHash> keys_;
};

// Equal counts, and every pitch of each sounds like some pitch of the other.
bool same_sounding_lists(std::span<const pitch::Pitch> a, std::span<const pitch::Pitch> b);

// Held pitches: none sounds like an earlier one, each sounds like some pitch
// of both endpoints.
bool held_pitches_match(std::span<const pitch::Pitch> held, std::span<const pitch::Pitch> from,
                        std::span<const pitch::Pitch> to);

// Both absent, or equal.
bool same_unpitched_display(const model::Document& doc, std::string_view a, std::string_view b);

// Voices and staffs by identity (first of each), for checks over many ties.
struct PartIndex {
  std::unordered_map<std::string_view, const model::Voice*> voices;
  std::unordered_map<std::string_view, const model::Staff*> staffs;

  static PartIndex build(const model::Document& doc);
  const model::Staff* staff_of_voice(std::string_view voice_id) const;
};

// The same voice; or both voices found and on one staff, or on two found
// staffs of the same player.
bool same_part(const model::Document& doc, const model::Event& a, const model::Event& b);
bool same_part(const PartIndex& index, const model::Event& a, const model::Event& b);

// The rule of one ordinary tie once the same-part answer is known; the part
// lookup runs only after the times resolve, as the messages require.
using TiePitches = const std::vector<pitch::Pitch>*;  // the tie's entry, if any
std::expected<bool, std::string> tie_times(const model::Document& doc, const model::Event& from,
                                           const model::Event& to);
bool tie_pitches_valid(const model::Document& doc, TiePitches listed, const model::Event& from,
                       const model::Event& to);

template <class SamePart>
std::expected<bool, std::string> check_tie_with(const model::Document& doc, std::string_view tie_id,
                                                const model::Event& from, const model::Event& to,
                                                SamePart&& same_part_of) {
  const auto meets = tie_times(doc, from, to);
  if (!meets) return meets;
  if (from.kind != "note" || to.kind != "note" || !same_part_of(from, to)) return false;
  const auto entry = doc.tie_pitches.find(std::string(tie_id));
  const TiePitches listed = entry == doc.tie_pitches.end() ? nullptr : &entry->second;
  if (!tie_pitches_valid(doc, listed, from, to)) return false;
  return *meets;
}

// Identity views hashed by the standard hash: the system's absl has its own
// string_view type.
struct ViewHash {
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Every event identity to its first event.
using EventIndex = absl::flat_hash_map<std::string_view, const model::Event*, ViewHash>;
EventIndex index_events(const model::Document& doc);

// (from, to) pairs and (endpoint, key) pairs already taken by a tie.
class TieEndpoints {
 public:
  // Room for this many ties of one pitch each.
  void reserve(std::size_t ties);
  // False when the pair is already there.
  bool add_pair(std::string_view from, std::string_view to);
  // The counted pitches (an empty list: the unpitched key), each key once per
  // tie; false when one end of one pitch is taken already.
  bool add_keys(std::string_view from, std::string_view to, std::span<const pitch::Pitch> pitches);

 private:
  struct EndKey {
    std::string_view event;
    SoundingPitchKey key;
    friend bool operator==(const EndKey&, const EndKey&) = default;
  };
  struct EndKeyHash {
    std::size_t operator()(const EndKey& k) const;
  };
  struct PairHash {
    std::size_t operator()(const std::pair<std::string_view, std::string_view>& p) const;
  };
  absl::flat_hash_set<std::pair<std::string_view, std::string_view>, PairHash> pairs_;
  absl::flat_hash_set<EndKey, EndKeyHash> from_, to_;
};

// Sustain ties, in order, sharing the ordinary ties' endpoint sets.
Check validate_sustain_ties(const model::Document& doc, const EventIndex& events, const PartIndex& parts,
                            TieEndpoints& endpoints);

// Barline fermatas, mid-measure barlines, title and composer alignment.
Check validate_barline_marks(const model::Document& doc);
Check validate_alignments(const model::Document& doc);

// One slur: both anchors found and notes.
Check check_slur(const model::Slur& slur, const model::Event* from, const model::Event* to);

std::string invalid_tie_message(std::string_view tie_id);
std::string missing_anchor_message(std::string_view tie_id);

}  // namespace persist::ties_detail
