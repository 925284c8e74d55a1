#pragma once
// JSON form of guitar techniques: every key written; an absent bend is 0.

#include "model/guitar_technique.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::Describe<guitar::GuitarTechnique> {
  using T = guitar::GuitarTechnique;
  static constexpr std::string_view name = "GuitarTechnique";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id), records::field("kind", &T::kind), records::field("event_id", &T::event_id),
                 records::field("bend_semitones", &T::bend_semitones).defaulted()};
};

// Instantiated once, in guitar_technique_json.cpp.
QM_RECORD_EXTERN(guitar::GuitarTechnique);
