#pragma once
// What the score slice without events is built from, revision aside: a copy
// kept with the last slice that passed the schema check, so that a command
// that left all of it alone skips building and walking the slice again.
// Must list every field `model::score_slice_without_events` reads.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/document.h"

namespace persist {

struct SliceInputs {
  std::string document_id;
  std::vector<model::Measure> measures;
  std::vector<model::Assignment> assignments;
  std::vector<model::Staff> staffs;
  std::vector<model::Voice> voices;
  std::vector<model::Layout> layouts;
  std::map<std::string, std::string> layout_page_specs;
  std::vector<model::ReadingIssue> reading_issues;
  model::Provenance original_provenance;
  std::vector<model::StyleRecord> styles;
  std::vector<model::PageSpec> page_specs;
  std::vector<model::Profile> profiles;
  std::vector<model::CuePolicy> cue_policies;
  std::vector<model::LyricSyllable> lyrics;
  std::vector<model::BeamGroup> beam_groups;
  std::vector<model::TimingTrack> timing_tracks;
  std::vector<model::TimeSig> time_signatures;
  model::ScoreInfo score_info;

  static SliceInputs of(const model::Document& doc);
  // Whether the document's fields equal these, table by table.
  bool same_as(const model::Document& doc) const;
};

}  // namespace persist
