#pragma once
// JSON forms of variants. A variant always writes its five maps and its event
// mapping, empty or not, and leaves out a null context baseline and an absent
// projection; an event state writes every key, a missing tuplet as null.
// Roles are machine-word counts ("usize" in messages).

#include <map>
#include <string>

#include "model/ensemble_json.h"
#include "model/events_json.h"
#include "model/notation_json.h"
#include "model/variants.h"
#include "pitch/pitch_json.h"
#include "rational/rational_json.h"
#include "records/instantiate.h"
#include "records/record.h"

namespace model::json_forms {

using RoleMapCodec = records::StringMapCodec<std::map<std::string, std::uint64_t>, records::UsizeCodec>;

}  // namespace model::json_forms

template <>
struct records::Describe<model::VariantEventState> {
  using T = model::VariantEventState;
  static constexpr std::string_view name = "VariantEventState";
  // `tuplet` has a default only in the object form; `attachments` is
  // required although null is a value it takes.
  static constexpr auto fields = std::tuple{records::field("measure_id", &T::measure_id),
                                            records::field("offset", &T::offset),
                                            records::field("duration", &T::duration),
                                            records::field("kind", &T::kind),
                                            records::field("pitches", &T::pitches),
                                            records::field("flags", &T::flags),
                                            records::field("tuplet", &T::tuplet),
                                            records::field_with<records::UsizeCodec>("staff_role", &T::staff_role),
                                            records::field_with<records::UsizeCodec>("voice_role", &T::voice_role),
                                            records::field("instrument", &T::instrument),
                                            records::field("zudadava", &T::zudadava),
                                            records::field("attachments", &T::attachments)};
};

template <>
struct records::Describe<model::VariantEventMapping> {
  using T = model::VariantEventMapping;
  static constexpr std::string_view name = "VariantEventMapping";
  static constexpr auto fields = std::tuple{records::field("source_event_id", &T::source_event_id),
                                            records::field("variant_event_id", &T::variant_event_id),
                                            records::field("source_baseline", &T::source_baseline),
                                            records::field("variant_baseline", &T::variant_baseline)};
};

template <>
struct records::Describe<model::Variant> {
  using T = model::Variant;
  using Roles = model::json_forms::RoleMapCodec;
  static constexpr std::string_view name = "Variant";
  static constexpr auto fields = std::tuple{
      records::field("id", &T::id),
      records::field("name", &T::name),
      records::field("layout_id", &T::layout_id),
      records::field("source_layout_id", &T::source_layout_id),
      records::field("template_layout_id", &T::template_layout_id),
      records::field("source_assignment_id", &T::source_assignment_id),
      records::field("assignment_id", &T::assignment_id),
      records::field("source_revision", &T::source_revision),
      records::field("source_context_baseline", &T::source_context_baseline).defaulted().omit_null(),
      records::field("source_projection", &T::source_projection).defaulted().omit_absent(),
      records::field("target_instrument", &T::target_instrument),
      records::field("staff_mapping", &T::staff_mapping).defaulted(),
      records::field("voice_mapping", &T::voice_mapping).defaulted(),
      records::field_with<Roles>("staff_roles", &T::staff_roles).defaulted(),
      records::field_with<Roles>("voice_roles", &T::voice_roles).defaulted(),
      records::field("record_id_mapping", &T::record_id_mapping).defaulted(),
      records::field("event_mapping", &T::event_mapping).defaulted()};
};

// Instantiated once, in variants_json.cpp.
QM_RECORD_EXTERN(model::VariantEventState);
QM_RECORD_EXTERN(model::VariantEventMapping);
QM_RECORD_EXTERN(model::Variant);
