#pragma once
// What reading a source (a scan, a print, an imported file) left open:
// questions with candidate answers, each answer a patch to one event, and
// regions of a source page that stayed unresolved.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pitch/pitch.h"
#include "rational/rational.h"

namespace model {

// The change a candidate stands for. `type` is free text here; the command
// that accepts a reading decides which types it acts on.
struct ReadingPatch {
  std::string type;
  std::string event_id;
  std::vector<pitch::Pitch> pitches;
  std::optional<rational::Rational> duration;

  friend bool operator==(const ReadingPatch&, const ReadingPatch&) = default;
};

struct ReadingCandidate {
  std::string id;
  ReadingPatch patch;

  friend bool operator==(const ReadingCandidate&, const ReadingCandidate&) = default;
};

// An empty class or pattern id is present, not absent.
struct ReadingIssue {
  std::string id;
  std::string source_digest;
  std::optional<std::string> class_;
  std::optional<std::string> source_pattern_id;
  std::vector<ReadingCandidate> candidates;

  friend bool operator==(const ReadingIssue&, const ReadingIssue&) = default;
};

struct UnresolvedSourceRegion {
  std::string region_id;
  std::uint64_t page_index = 0;
  std::array<double, 4> rect{};  // on the page; no order or sign is implied
  std::string reason;

  friend bool operator==(const UnresolvedSourceRegion&, const UnresolvedSourceRegion&) = default;
};

}  // namespace model
