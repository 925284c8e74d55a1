#pragma once
// JSON forms of graphics and visual-only sources. A graphic always writes its
// glyph, path and anchor event, even empty, and leaves out a zero page, empty
// measure, description and end event, and a capability that is empty or
// "display_only" (so that one reads back empty).

#include "model/events_json.h"
#include "model/graphics.h"
#include "records/instantiate.h"
#include "records/record.h"

namespace model::detail {
inline bool capability_left_out(const std::string& c) { return c.empty() || c == "display_only"; }
}  // namespace model::detail

template <>
struct records::Describe<model::GraphicObject> {
  using T = model::GraphicObject;
  static constexpr std::string_view name = "GraphicObject";
  static constexpr auto fields = std::tuple{
      records::field("id", &T::id),
      records::field("kind", &T::kind),
      records::field("glyph_name", &T::glyph_name).defaulted(),
      records::field("svg_path", &T::svg_path).defaulted(),
      records::field("anchor_kind", &T::anchor_kind),
      records::field("anchor_event_id", &T::anchor_event_id).defaulted(),
      records::field("x", &T::x),
      records::field("y", &T::y),
      records::field_with<records::UsizeCodec>("page_index", &T::page_index).defaulted().omit_zero(),
      records::field("anchor_measure_id", &T::anchor_measure_id).defaulted().omit_empty(),
      records::field("description", &T::description).defaulted().omit_empty(),
      records::field("end_event_id", &T::end_event_id).defaulted().omit_empty(),
      records::field("capability", &T::capability).defaulted().omit_if(&model::detail::capability_left_out),
      records::field("provenance", &T::provenance).defaulted().omit_absent()};
};

template <>
struct records::Describe<model::VisualOnlySource> {
  using T = model::VisualOnlySource;
  static constexpr std::string_view name = "VisualOnlySource";
  static constexpr auto fields =
      std::tuple{records::field("source_tag", &T::source_tag), records::field("source_xml", &T::source_xml),
                 records::field("source_text", &T::source_text).defaulted().omit_empty(),
                 records::field("pitch_index", &T::pitch_index).defaulted().omit_absent()};
};

// Instantiated once, in graphics_json.cpp.
QM_RECORD_EXTERN(model::GraphicObject);
QM_RECORD_EXTERN(model::VisualOnlySource);
