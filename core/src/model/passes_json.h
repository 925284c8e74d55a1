#pragma once
// JSON forms of tacet marks and pass overrides: every key is required and
// always written, an empty pass list included. The effect is tagged by
// `kind`.

#include "model/passes.h"
#include "records/enums.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::Describe<model::TacetMark> {
  using T = model::TacetMark;
  static constexpr std::string_view name = "TacetMark";
  static constexpr auto fields = std::tuple{records::field("id", &T::id), records::field("movement_id", &T::movement_id),
                                            records::field("assignment_id", &T::assignment_id)};
};

template <>
struct records::Describe<model::pass_effect::Dynamic> {
  static constexpr std::string_view name = "PassEffect::Dynamic";
  static constexpr bool variant = true;
  static constexpr auto fields = std::tuple{records::field("level", &model::pass_effect::Dynamic::level)};
};

template <>
struct records::Describe<model::pass_effect::Variant> {
  static constexpr std::string_view name = "PassEffect::Variant";
  static constexpr bool variant = true;
  static constexpr auto fields = std::tuple{records::field("variant_id", &model::pass_effect::Variant::variant_id)};
};

template <>
struct records::TaggedDescribe<model::PassEffect> {
  static constexpr std::string_view name = "PassEffect";
  static constexpr std::string_view tag_key = "kind";
  static constexpr std::array<std::string_view, 3> tags{"tacet", "dynamic", "variant"};
};

template <>
struct records::Describe<model::PassOverride> {
  using T = model::PassOverride;
  static constexpr std::string_view name = "PassOverride";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id),
                 records::field("assignment_id", &T::assignment_id),
                 records::field("start_measure_id", &T::start_measure_id),
                 records::field("end_measure_id", &T::end_measure_id),
                 records::field("passes", &T::passes),
                 records::field("effect", &T::effect)};
};

// Instantiated once, in passes_json.cpp.
QM_RECORD_EXTERN(model::TacetMark);
QM_RECORD_EXTERN(model::pass_effect::Dynamic);
QM_RECORD_EXTERN(model::pass_effect::Variant);
QM_RECORD_EXTERN(model::PassOverride);
