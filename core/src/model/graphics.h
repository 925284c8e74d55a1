#pragma once
// Free graphics placed in a score (a music-font glyph or an outline path at a
// system, an event or a region between two events) and the imported source
// fragments that are kept only for display.

#include <cstdint>
#include <optional>
#include <string>

#include "model/events.h"

namespace model {

struct GraphicObject {
  std::string id;
  std::string kind;  // "smufl_glyph" or "svg_path" when a command made it
  std::string glyph_name;
  std::string svg_path;
  std::string anchor_kind;  // "system", "event" or "region" when a command made it
  std::string anchor_event_id;
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::uint64_t page_index = 0;
  std::string anchor_measure_id;
  std::string description;
  std::string end_event_id;  // a region's last event
  std::string capability;    // "display_only" or "interchange"; empty reads as display only
  std::optional<Provenance> provenance;

  friend bool operator==(const GraphicObject&, const GraphicObject&) = default;
};

// An imported element with only a visual meaning, kept for one object.
struct VisualOnlySource {
  std::string source_tag;
  std::string source_xml;  // the element's markup, carried unparsed
  std::string source_text;
  std::optional<std::uint64_t> pitch_index;  // the chord member it belongs to

  friend bool operator==(const VisualOnlySource&, const VisualOnlySource&) = default;
};

}  // namespace model
