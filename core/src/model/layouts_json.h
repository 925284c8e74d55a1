#pragma once
// JSON forms of the layout records. A layout writes all seven keys although
// only `id` and `offsets` are required; a hard pin leaves out `mode`; an
// override always writes `value`, null included. An approved layout carries
// its identity's three keys in its own object, so it has no array form and
// drops, unreported, any key that neither it nor its identity takes.

#include "model/layouts.h"
#include "records/enums.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::EnumDescribe<pins::PinMode> {
  static constexpr std::string_view name = "PinMode";
  static constexpr std::array<std::string_view, 2> tags{"hard", "soft"};
};

template <>
struct records::Describe<model::LayoutOffset> {
  using T = model::LayoutOffset;
  static constexpr std::string_view name = "LayoutOffset";
  static constexpr auto fields = std::tuple{
      records::field("object_id", &T::object_id), records::field("x", &T::x), records::field("y", &T::y),
      records::field("mode", &T::mode).defaulted().omit_if(+[](const pins::PinMode& m) {
        return m == pins::PinMode::Hard;
      })};
};

template <>
struct records::Describe<model::Layout> {
  using T = model::Layout;
  static constexpr std::string_view name = "Layout";
  static constexpr auto fields = std::tuple{records::field("id", &T::id),
                                            records::field("offsets", &T::offsets),
                                            records::field("name", &T::name).defaulted(),
                                            records::field("assignment_ids", &T::assignment_ids).defaulted(),
                                            records::field("kind", &T::kind).defaulted(),
                                            records::field("profile_id", &T::profile_id).defaulted(),
                                            records::field("projected_player_ids", &T::projected_player_ids).defaulted()};
};

template <>
struct records::Describe<model::LayoutBreak> {
  using T = model::LayoutBreak;
  static constexpr std::string_view name = "LayoutBreak";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id), records::field("layout_id", &T::layout_id),
                 records::field("measure_id", &T::measure_id), records::field("kind", &T::kind),
                 records::field("hard", &T::hard)};
};

template <>
struct records::Describe<model::LayoutOverride> {
  using T = model::LayoutOverride;
  static constexpr std::string_view name = "LayoutOverride";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id), records::field("layout_id", &T::layout_id),
                 records::field("object_id", &T::object_id), records::field("property", &T::property),
                 records::field("value", &T::value).defaulted()};
};

template <>
struct records::Describe<model::LayoutWidth> {
  using T = model::LayoutWidth;
  static constexpr std::string_view name = "LayoutWidth";
  static constexpr auto fields = std::tuple{records::field("layout_id", &T::layout_id),
                                            records::field("available_system_width_su", &T::available_system_width_su)};
};

template <>
struct records::Describe<model::StaffSpacing> {
  using T = model::StaffSpacing;
  static constexpr std::string_view name = "StaffSpacing";
  static constexpr auto fields = std::tuple{
      records::field("layout_id", &T::layout_id), records::field("staff_id", &T::staff_id),
      records::field("system_first_measure_id", &T::system_first_measure_id).defaulted().omit_absent(),
      records::field("extra_su", &T::extra_su)};
};

template <>
struct records::Describe<model::LayoutIdentity> {
  using T = model::LayoutIdentity;
  static constexpr std::string_view name = "LayoutIdentity";
  static constexpr auto fields = std::tuple{records::field("style_digest", &T::style_digest),
                                            records::field("font_digest", &T::font_digest),
                                            records::field("engine", &T::engine)};
};

template <>
struct records::Describe<model::ApprovedLayout> {
  using T = model::ApprovedLayout;
  static constexpr std::string_view name = "ApprovedLayout";
  static constexpr auto fields =
      std::tuple{records::field("revision", &T::revision), records::field("system_starts", &T::system_starts),
                 records::field("identity", &T::identity).flatten()};
};

// Instantiated once, in layouts_json.cpp.
QM_RECORD_EXTERN(model::LayoutOffset);
QM_RECORD_EXTERN(model::Layout);
QM_RECORD_EXTERN(model::LayoutBreak);
QM_RECORD_EXTERN(model::LayoutOverride);
QM_RECORD_EXTERN(model::LayoutWidth);
QM_RECORD_EXTERN(model::StaffSpacing);
QM_RECORD_EXTERN(model::LayoutIdentity);
QM_RECORD_EXTERN(model::ApprovedLayout);
