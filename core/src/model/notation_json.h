#pragma once
// JSON forms of the per-event notation records. Every key at its default is
// left out, so a record at all its defaults is "{}". A grace needs its first
// three keys; a further percussion member is the pair [position, notehead or
// null]. The table is an object by event id, written in ascending id order;
// of an id given twice the later record wins.

#include "model/fixed_seq_json.h"
#include "model/notation.h"
#include "rational/rational_json.h"
#include "records/codec.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::Describe<zudadava::Grace> {
  using T = zudadava::Grace;
  static constexpr std::string_view name = "Grace";
  static constexpr auto fields =
      std::tuple{records::field("anchor_event_id", &T::anchor_event_id), records::field("order", &T::order),
                 records::field("slash", &T::slash),
                 records::field("steal_time_previous", &T::steal_time_previous).defaulted().omit_absent(),
                 records::field("steal_time_following", &T::steal_time_following).defaulted().omit_absent(),
                 records::field("make_time", &T::make_time).defaulted().omit_absent(),
                 records::field("unmeasured", &T::unmeasured).defaulted().omit_false(),
                 records::field("after", &T::after).defaulted().omit_false()};
};

template <>
struct records::Describe<zudadava::UnpitchedDisplay> {
  using T = zudadava::UnpitchedDisplay;
  static constexpr std::string_view name = "UnpitchedDisplay";
  static constexpr auto fields = std::tuple{records::field("step", &T::step), records::field("octave", &T::octave)};
};

namespace zudadava {
using UnpitchedMembersCodec =
    records::ListCodec<UnpitchedMember, records::FixedSeqCodec<UnpitchedMember>>;
using EventZudadavaTableCodec = records::StringMapCodec<EventZudadavaTable>;
}  // namespace zudadava

template <>
struct records::Describe<zudadava::EventZudadava> {
  using T = zudadava::EventZudadava;
  static constexpr std::string_view name = "EventZudadava";
  static constexpr auto fields = std::tuple{
      records::field("grace", &T::grace).defaulted().omit_absent(),
      records::field("cue_silent", &T::cue_silent).defaulted().omit_false(),
      records::field("notehead", &T::notehead).defaulted().omit_absent(),
      records::field("unpitched_display", &T::unpitched_display).defaulted().omit_absent(),
      records::field_with<zudadava::UnpitchedMembersCodec>("unpitched_extra", &T::unpitched_extra)
          .defaulted()
          .omit_empty(),
      records::field("ghost", &T::ghost).defaulted().omit_false()};
};

// Instantiated once, in notation_json.cpp.
QM_RECORD_EXTERN(zudadava::Grace);
QM_RECORD_EXTERN(zudadava::UnpitchedDisplay);
QM_RECORD_EXTERN(zudadava::EventZudadava);
