#pragma once
// JSON forms of reading issues, their candidates and patches, and unresolved
// source regions. Absent optional strings and an absent patch duration are
// left out; a region's rectangle is exactly four numbers.

#include <array>

#include "model/fixed_seq_json.h"
#include "model/reading.h"
#include "pitch/pitch_json.h"
#include "rational/rational_json.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::Describe<model::ReadingPatch> {
  using T = model::ReadingPatch;
  static constexpr std::string_view name = "ReadingPatch";
  static constexpr auto fields = std::tuple{records::field("type", &T::type),
                                            records::field("event_id", &T::event_id),
                                            records::field("pitches", &T::pitches),
                                            records::field("duration", &T::duration).defaulted().omit_absent()};
};

template <>
struct records::Describe<model::ReadingCandidate> {
  using T = model::ReadingCandidate;
  static constexpr std::string_view name = "ReadingCandidate";
  static constexpr auto fields = std::tuple{records::field("id", &T::id), records::field("patch", &T::patch)};
};

template <>
struct records::Describe<model::ReadingIssue> {
  using T = model::ReadingIssue;
  static constexpr std::string_view name = "ReadingIssue";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id),
                 records::field("source_digest", &T::source_digest),
                 records::field("class", &T::class_).defaulted().omit_absent(),
                 records::field("source_pattern_id", &T::source_pattern_id).defaulted().omit_absent(),
                 records::field("candidates", &T::candidates)};
};

template <>
struct records::Describe<model::UnresolvedSourceRegion> {
  using T = model::UnresolvedSourceRegion;
  static constexpr std::string_view name = "UnresolvedSourceRegion";
  static constexpr auto fields =
      std::tuple{records::field("region_id", &T::region_id),
                 records::field("page_index", &T::page_index),
                 records::field_with<records::FixedSeqCodec<std::array<double, 4>>>("rect", &T::rect),
                 records::field("reason", &T::reason)};
};

// Instantiated once, in reading_json.cpp.
QM_RECORD_EXTERN(model::ReadingPatch);
QM_RECORD_EXTERN(model::ReadingCandidate);
QM_RECORD_EXTERN(model::ReadingIssue);
QM_RECORD_EXTERN(model::UnresolvedSourceRegion);
