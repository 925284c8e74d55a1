#pragma once
// JSON forms of the bar structure records. A time signature leaves out empty
// additive parts and an absent symbol; a barline leaves out empty staves; the
// bar numbering is tagged by `kind`.

#include "model/bars.h"
#include "rational/rational_json.h"
#include "records/enums.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::Describe<model::Measure> {
  using T = model::Measure;
  static constexpr std::string_view name = "Measure";
  static constexpr auto fields = std::tuple{records::field("id", &T::id), records::field("order", &T::order),
                                            records::field("duration", &T::duration)};
};

template <>
struct records::Describe<model::MeasureGrid> {
  using T = model::MeasureGrid;
  static constexpr std::string_view name = "MeasureGrid";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id), records::field("measure_ids", &T::measure_ids)};
};

template <>
struct records::Describe<model::TimingTrack> {
  using T = model::TimingTrack;
  static constexpr std::string_view name = "TimingTrack";
  static constexpr auto fields = std::tuple{records::field("id", &T::id), records::field("staff_ids", &T::staff_ids),
                                            records::field("measure_ids", &T::measure_ids)};
};

template <>
struct records::Describe<model::Movement> {
  using T = model::Movement;
  static constexpr std::string_view name = "Movement";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id), records::field("order", &T::order), records::field("name", &T::name),
                 records::field("measure_grid_id", &T::measure_grid_id), records::field("staff_ids", &T::staff_ids)};
};

template <>
struct records::EnumDescribe<model::TimeSymbol> {
  static constexpr std::string_view name = "TimeSymbol";
  static constexpr std::array<std::string_view, 3> tags{"common", "cut", "single_number"};
};

template <>
struct records::Describe<model::TimeSig> {
  using T = model::TimeSig;
  static constexpr std::string_view name = "TimeSig";
  static constexpr auto fields = std::tuple{records::field("measure_id", &T::measure_id),
                                            records::field("numerator", &T::numerator),
                                            records::field("denominator", &T::denominator),
                                            records::field("additive", &T::additive).defaulted().omit_empty(),
                                            records::field("symbol", &T::symbol).defaulted().omit_absent()};
};

template <>
struct records::Describe<model::KeySig> {
  using T = model::KeySig;
  static constexpr std::string_view name = "KeySig";
  static constexpr auto fields =
      std::tuple{records::field("staff_ids", &T::staff_ids), records::field("measure_id", &T::measure_id),
                 records::field("fifths", &T::fifths), records::field("mode", &T::mode)};
};

template <>
struct records::Describe<model::ClefEvent> {
  using T = model::ClefEvent;
  static constexpr std::string_view name = "ClefEvent";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id), records::field("staff_id", &T::staff_id),
                 records::field("measure_id", &T::measure_id), records::field("offset", &T::offset),
                 records::field("clef", &T::clef)};
};

template <>
struct records::EnumDescribe<model::BarStyle> {
  static constexpr std::string_view name = "BarStyle";
  static constexpr std::array<std::string_view, 10> tags{"single", "double", "final",  "heavy", "heavy_heavy",
                                                         "dashed", "dotted", "short", "tick",  "none"};
};

template <>
struct records::Describe<model::BarlineMark> {
  using T = model::BarlineMark;
  static constexpr std::string_view name = "BarlineMark";
  static constexpr auto fields =
      std::tuple{records::field("measure_id", &T::measure_id), records::field("style", &T::style),
                 records::field("staff_ids", &T::staff_ids).defaulted().omit_empty()};
};

template <>
struct records::Describe<model::MidMeasureBarline> {
  using T = model::MidMeasureBarline;
  static constexpr std::string_view name = "MidMeasureBarline";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id), records::field("measure_id", &T::measure_id),
                 records::field("offset", &T::offset), records::field("style", &T::style)};
};

template <>
struct records::Describe<model::RepeatMark> {
  using T = model::RepeatMark;
  static constexpr std::string_view name = "RepeatMark";
  static constexpr auto fields =
      std::tuple{records::field("measure_id", &T::measure_id), records::field("kind", &T::kind)};
};

template <>
struct records::Describe<model::BarlineFermata> {
  using T = model::BarlineFermata;
  static constexpr std::string_view name = "BarlineFermata";
  static constexpr auto fields = std::tuple{records::field("id", &T::id),
                                            records::field("measure_id", &T::measure_id),
                                            records::field("assignment_id", &T::assignment_id).defaulted().omit_empty(),
                                            records::field("location", &T::location),
                                            records::field("inverted", &T::inverted).defaulted(),
                                            records::field("shape", &T::shape).defaulted().omit_absent()};
};

template <>
struct records::Describe<model::FermataShape> {
  using T = model::FermataShape;
  static constexpr std::string_view name = "FermataShape";
  static constexpr auto fields =
      std::tuple{records::field("shape", &T::shape), records::field("inverted", &T::inverted).defaulted()};
};

template <>
struct records::Describe<model::MeasureRepeat> {
  using T = model::MeasureRepeat;
  static constexpr std::string_view name = "MeasureRepeat";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id), records::field("staff_id", &T::staff_id),
                 records::field("measure_id", &T::measure_id), records::field("bars", &T::bars)};
};

template <>
struct records::Describe<model::bar_number_scheme::EveryN> {
  static constexpr std::string_view name = "BarNumberScheme::EveryN";
  static constexpr bool variant = true;
  static constexpr auto fields = std::tuple{records::field("n", &model::bar_number_scheme::EveryN::n)};
};

template <>
struct records::TaggedDescribe<model::BarNumberScheme> {
  static constexpr std::string_view name = "BarNumberScheme";
  static constexpr std::string_view tag_key = "kind";
  static constexpr std::array<std::string_view, 4> tags{"every_system", "every_bar", "every_n", "none"};
};

// Instantiated once, in bars_json.cpp.
QM_RECORD_EXTERN(model::Measure);
QM_RECORD_EXTERN(model::MeasureGrid);
QM_RECORD_EXTERN(model::TimingTrack);
QM_RECORD_EXTERN(model::Movement);
QM_RECORD_EXTERN(model::TimeSig);
QM_RECORD_EXTERN(model::KeySig);
QM_RECORD_EXTERN(model::ClefEvent);
QM_RECORD_EXTERN(model::BarlineMark);
QM_RECORD_EXTERN(model::MidMeasureBarline);
QM_RECORD_EXTERN(model::RepeatMark);
QM_RECORD_EXTERN(model::BarlineFermata);
QM_RECORD_EXTERN(model::FermataShape);
QM_RECORD_EXTERN(model::MeasureRepeat);
QM_RECORD_EXTERN(model::bar_number_scheme::EveryN);
