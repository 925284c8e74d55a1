#pragma once
// JSON forms of the paste target, the paste policy and mode (bare names), and
// a fragment's range, relations and omitted ties. Every key is required and
// every key is written; positions and counts are named "usize" in messages.

#include "model/paste_records.h"
#include "rational/rational_json.h"
#include "records/enums.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::Describe<paste::Target> {
  using T = paste::Target;
  static constexpr std::string_view name = "Target";
  static constexpr auto fields = std::tuple{records::field("measure_id", &T::measure_id),
                                            records::field("voice_id", &T::voice_id),
                                            records::field("offset", &T::offset)};
};

template <>
struct records::EnumDescribe<paste::PastePolicy> {
  static constexpr std::string_view name = "PastePolicy";
  static constexpr std::array<std::string_view, 7> tags{"preserve_written",   "preserve_sounding", "rhythm_only",
                                                        "pitches_only",       "articulations_only",
                                                        "linked_duplicate",   "as_unmapped_sketch"};
};

template <>
struct records::EnumDescribe<paste::PasteMode> {
  static constexpr std::string_view name = "PasteMode";
  static constexpr std::array<std::string_view, 2> tags{"insert", "overwrite"};
};

template <>
struct records::Describe<paste::FragmentRange> {
  using T = paste::FragmentRange;
  static constexpr std::string_view name = "FragmentRange";
  static constexpr auto fields = std::tuple{records::field("duration", &T::duration),
                                            records::field_with<records::UsizeCodec>("staff_roles", &T::staff_roles)};
};

template <>
struct records::Describe<paste::FragmentRelation> {
  using T = paste::FragmentRelation;
  static constexpr std::string_view name = "FragmentRelation";
  static constexpr auto fields = std::tuple{records::field("kind", &T::kind),
                                            records::field_with<records::UsizeCodec>("from", &T::from),
                                            records::field_with<records::UsizeCodec>("to", &T::to)};
};

template <>
struct records::Describe<paste::OmittedTie> {
  using T = paste::OmittedTie;
  static constexpr std::string_view name = "OmittedTie";
  static constexpr auto fields = std::tuple{records::field_with<records::UsizeCodec>("event_index", &T::event_index),
                                            records::field("direction", &T::direction)};
};

// Instantiated once, in paste_records_json.cpp.
QM_RECORD_EXTERN(paste::Target);
QM_RECORD_EXTERN(paste::FragmentRange);
QM_RECORD_EXTERN(paste::FragmentRelation);
QM_RECORD_EXTERN(paste::OmittedTie);
