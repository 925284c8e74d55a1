#pragma once
// JSON forms of the ensemble records. An assignment without a player is
// written with `player_id` null, the one optional key written rather than
// left out; an instrument leaves out an empty `short_name`.

#include "model/ensemble.h"
#include "model/events_json.h"
#include "pitch/pitch_json.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::Describe<model::Player> {
  using T = model::Player;
  static constexpr std::string_view name = "Player";
  static constexpr auto fields = std::tuple{records::field("id", &T::id), records::field("name", &T::name),
                                            records::field("assignment_ids", &T::assignment_ids)};
};

template <>
struct records::Describe<model::Instrument> {
  using T = model::Instrument;
  static constexpr std::string_view name = "Instrument";
  static constexpr auto fields =
      std::tuple{records::field("definition_id", &T::definition_id), records::field("display_name", &T::display_name),
                 records::field("short_name", &T::short_name).defaulted().omit_empty(),
                 records::field("written_to_sounding", &T::written_to_sounding)};
};

template <>
struct records::Describe<model::Assignment> {
  using T = model::Assignment;
  static constexpr std::string_view name = "Assignment";
  static constexpr auto fields = std::tuple{records::field("id", &T::id), records::field("instrument", &T::instrument),
                                            records::field("player_id", &T::player_id).defaulted()};
};

template <>
struct records::Describe<model::TimeScopedAssignment> {
  using T = model::TimeScopedAssignment;
  static constexpr std::string_view name = "TimeScopedAssignment";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id), records::field("assignment_id", &T::assignment_id),
                 records::field("instrument", &T::instrument), records::field("anchor", &T::anchor)};
};

template <>
struct records::Describe<model::Projection> {
  using T = model::Projection;
  static constexpr std::string_view name = "Projection";
  static constexpr auto fields = std::tuple{records::field("id", &T::id),
                                            records::field("name", &T::name),
                                            records::field("source_layout_id", &T::source_layout_id),
                                            records::field("assignment_id", &T::assignment_id),
                                            records::field("instrument", &T::instrument),
                                            records::field("preserve", &T::preserve),
                                            records::field("layout_id", &T::layout_id)};
};

template <>
struct records::Describe<model::AllocationLabel> {
  using T = model::AllocationLabel;
  static constexpr std::string_view name = "AllocationLabel";
  static constexpr auto fields = std::tuple{records::field("label", &T::label).defaulted()};
};

// Instantiated once, in ensemble_json.cpp.
QM_RECORD_EXTERN(model::Player);
QM_RECORD_EXTERN(model::Instrument);
QM_RECORD_EXTERN(model::Assignment);
QM_RECORD_EXTERN(model::TimeScopedAssignment);
QM_RECORD_EXTERN(model::Projection);
QM_RECORD_EXTERN(model::AllocationLabel);
