#pragma once
// JSON forms of the staff records. Most defaulted keys are still always
// written (an ossia's clef, label, notes and played flag; a staff type's line
// count and tunings); a divisi region leaves out `staves` when false, a tuning
// line a zero `alter`, a slash region a "rhythmic" kind.

#include "model/staves.h"
#include "pitch/pitch_json.h"
#include "rational/rational_json.h"
#include "records/enums.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::Describe<model::Staff> {
  using T = model::Staff;
  static constexpr std::string_view name = "Staff";
  static constexpr auto fields = std::tuple{records::field("id", &T::id),
                                            records::field("assignment_id", &T::assignment_id),
                                            records::field("clef", &T::clef).defaulted()};
};

template <>
struct records::Describe<model::Voice> {
  using T = model::Voice;
  static constexpr std::string_view name = "Voice";
  static constexpr auto fields = std::tuple{records::field("id", &T::id), records::field("staff_id", &T::staff_id)};
};

template <>
struct records::Describe<model::StaffRange> {
  using T = model::StaffRange;
  static constexpr std::string_view name = "StaffRange";
  static constexpr auto fields = std::tuple{records::field("staff_id", &T::staff_id), records::field("low", &T::low),
                                            records::field("high", &T::high)};
};

template <>
struct records::Describe<model::StaffTuningLine> {
  using T = model::StaffTuningLine;
  static constexpr std::string_view name = "StaffTuningLine";
  static constexpr auto fields =
      std::tuple{records::field("string", &T::string), records::field("step", &T::step),
                 records::field("octave", &T::octave), records::field("alter", &T::alter).defaulted().omit_zero()};
};

template <>
struct records::Describe<model::StaffTypeEvent> {
  using T = model::StaffTypeEvent;
  static constexpr std::string_view name = "StaffTypeEvent";
  static constexpr auto fields = std::tuple{records::field("id", &T::id),
                                            records::field("staff_id", &T::staff_id),
                                            records::field("measure_id", &T::measure_id),
                                            records::field("offset", &T::offset),
                                            records::field("staff_type", &T::staff_type),
                                            records::field("line_count", &T::line_count).defaulted(),
                                            records::field("tunings", &T::tunings).defaulted()};
};

template <>
struct records::Describe<model::LinkedTab> {
  using T = model::LinkedTab;
  static constexpr std::string_view name = "LinkedTab";
  static constexpr auto fields = std::tuple{records::field("staff_id", &T::staff_id), records::field("tuning", &T::tuning)};
};

template <>
struct records::Describe<model::TabPosition> {
  using T = model::TabPosition;
  static constexpr std::string_view name = "TabPosition";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id), records::field("event_id", &T::event_id),
                 records::field_with<records::UsizeCodec>("pitch_index", &T::pitch_index),
                 records::field("string", &T::string), records::field("fret", &T::fret)};
};

template <>
struct records::Describe<model::CrossStaffNote> {
  using T = model::CrossStaffNote;
  static constexpr std::string_view name = "CrossStaffNote";
  static constexpr auto fields =
      std::tuple{records::field("event_id", &T::event_id), records::field("staff_id", &T::staff_id)};
};

template <>
struct records::Describe<model::DivisiRegion> {
  using T = model::DivisiRegion;
  static constexpr std::string_view name = "DivisiRegion";
  static constexpr auto fields = std::tuple{records::field("id", &T::id),
                                            records::field("staff_id", &T::staff_id),
                                            records::field("start_measure_id", &T::start_measure_id),
                                            records::field("end_measure_id", &T::end_measure_id),
                                            records::field("staves", &T::staves).defaulted().omit_false()};
};

template <>
struct records::Describe<model::OssiaNote> {
  using T = model::OssiaNote;
  static constexpr std::string_view name = "OssiaNote";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id), records::field("measure_id", &T::measure_id),
                 records::field("offset", &T::offset), records::field("duration", &T::duration),
                 records::field("pitches", &T::pitches)};
};

template <>
struct records::Describe<model::OssiaStaff> {
  using T = model::OssiaStaff;
  static constexpr std::string_view name = "OssiaStaff";
  static constexpr auto fields = std::tuple{records::field("id", &T::id),
                                            records::field("parent_staff_id", &T::parent_staff_id),
                                            records::field("start_measure_id", &T::start_measure_id),
                                            records::field("end_measure_id", &T::end_measure_id),
                                            records::field("clef", &T::clef).defaulted(),
                                            records::field("label", &T::label).defaulted(),
                                            records::field("notes", &T::notes).defaulted(),
                                            records::field("played", &T::played).defaulted()};
};

template <>
struct records::EnumDescribe<model::SlashZudadavaKind> {
  static constexpr std::string_view name = "SlashZudadavaKind";
  static constexpr std::array<std::string_view, 2> tags{"rhythmic", "beat"};
};

template <>
struct records::Describe<model::SlashRegion> {
  using T = model::SlashRegion;
  static constexpr std::string_view name = "SlashRegion";
  static constexpr auto fields = std::tuple{
      records::field("id", &T::id),
      records::field("staff_id", &T::staff_id),
      records::field("start_measure_id", &T::start_measure_id),
      records::field("end_measure_id", &T::end_measure_id),
      records::field("kind", &T::kind).defaulted().omit_if(+[](const model::SlashZudadavaKind& k) {
        return k == model::SlashZudadavaKind::Rhythmic;
      }),
      records::field("use_stems", &T::use_stems).defaulted(),
      records::field("visible", &T::visible).defaulted(+[] { return true; })};
};

// Instantiated once, in staves_json.cpp.
QM_RECORD_EXTERN(model::Staff);
QM_RECORD_EXTERN(model::Voice);
QM_RECORD_EXTERN(model::StaffRange);
QM_RECORD_EXTERN(model::StaffTuningLine);
QM_RECORD_EXTERN(model::StaffTypeEvent);
QM_RECORD_EXTERN(model::LinkedTab);
QM_RECORD_EXTERN(model::TabPosition);
QM_RECORD_EXTERN(model::CrossStaffNote);
QM_RECORD_EXTERN(model::DivisiRegion);
QM_RECORD_EXTERN(model::OssiaNote);
QM_RECORD_EXTERN(model::OssiaStaff);
QM_RECORD_EXTERN(model::SlashRegion);
