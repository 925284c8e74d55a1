#pragma once
// JSON forms of the cue records. A cue's `label` and a source's `rest_bars`
// are written even when empty or 0; the optional keys (a cue's size ratio, a
// policy's counts and preferences) are left out when absent, and the array
// form may end before them.

#include "model/cues.h"
#include "model/events_json.h"
#include "rational/rational_json.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::Describe<model::CueSource> {
  using T = model::CueSource;
  static constexpr std::string_view name = "CueSource";
  static constexpr auto fields = std::tuple{records::field("id", &T::id),
                                            records::field("assignment_id", &T::assignment_id),
                                            records::field("target_layout_id", &T::target_layout_id),
                                            records::field("start", &T::start),
                                            records::field("end", &T::end),
                                            records::field("rest_bars", &T::rest_bars).defaulted()};
};

template <>
struct records::Describe<model::CueRecord> {
  using T = model::CueRecord;
  static constexpr std::string_view name = "CueRecord";
  static constexpr auto fields = std::tuple{records::field("id", &T::id),
                                            records::field("target_layout_id", &T::target_layout_id),
                                            records::field("source_assignment_id", &T::source_assignment_id),
                                            records::field("label", &T::label).defaulted(),
                                            records::field("start", &T::start),
                                            records::field("end", &T::end),
                                            records::field("linked", &T::linked),
                                            records::field("read_only", &T::read_only),
                                            records::field("size_ratio", &T::size_ratio).defaulted().omit_absent()};
};

template <>
struct records::Describe<model::CuePolicy> {
  using T = model::CuePolicy;
  static constexpr std::string_view name = "CuePolicy";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id),
                 records::field("mode", &T::mode),
                 records::field("size_ratio", &T::size_ratio),
                 records::field("label_style", &T::label_style),
                 records::field("min_rest_bars", &T::min_rest_bars).defaulted().omit_absent(),
                 records::field("lead_bars", &T::lead_bars).defaulted().omit_absent(),
                 records::field("prefer", &T::prefer).defaulted().omit_absent()};
};

// Instantiated once, in cues_json.cpp.
QM_RECORD_EXTERN(model::CueSource);
QM_RECORD_EXTERN(model::CueRecord);
QM_RECORD_EXTERN(model::CuePolicy);
