#pragma once
// The tie stage of the candidate check: ordinary ties, sustain ties, barline
// fermatas, mid-measure barlines, title and composer alignment, slurs.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/document.h"
#include "persist/check.h"

namespace persist {

// Voice identity -> the part (assignment) its staff belongs to.
using VoicePartMap = std::unordered_map<std::string_view, std::string_view>;

// Cached entry: the snapshot of the last passing document, the delta the
// events stage left, else the full check.
Check validate_ties(const model::Document& doc);
// The full check, no cache.
Check validate_ties_uncached(const model::Document& doc);
// The rule for one ordinary tie: valid or not, or a fault text.
std::expected<bool, std::string> check_tie(const model::Document& doc, std::string_view tie_id,
                                           const model::Event& from, const model::Event& to,
                                           const VoicePartMap* voice_parts = nullptr);

// One tie's endpoint displays: each absent or (display step, octave).
struct TieEndDisplays {
  std::optional<std::pair<std::string, std::int32_t>> from;
  std::optional<std::pair<std::string, std::int32_t>> to;
  friend bool operator==(const TieEndDisplays&, const TieEndDisplays&) = default;
};
bool same_tie_end_displays(const model::Document& doc, const std::vector<TieEndDisplays>& displays);
bool kit_pieces_differ(const model::Document& doc, const model::Event& from, std::string_view to_id);

// Forgets the calling thread's snapshot of the last passing document.
void forget_ties_snapshot();

// Diagnostics: the calling thread's count of delta-path runs.
std::uint64_t ties_delta_hits();

}  // namespace persist
