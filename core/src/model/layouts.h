#pragma once
// Layouts of a score and what each layout adjusts: pinned object positions,
// system and page breaks, property overrides, system width, extra staff space,
// and the layout that was last approved with the engraving identity it had.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/value.h"
#include "model/pin_mode.h"

namespace model {

// One object pinned at an offset in a layout.
struct LayoutOffset {
  std::string object_id;
  std::int64_t x = 0;
  std::int64_t y = 0;
  pins::PinMode mode = pins::PinMode::Hard;

  friend bool operator==(const LayoutOffset&, const LayoutOffset&) = default;
};

struct Layout {
  std::string id;  // "layout_score" for the full score of a new document
  std::vector<LayoutOffset> offsets;
  std::string name;
  std::vector<std::string> assignment_ids;
  std::string kind;  // "score" or "part"; other words are carried unchanged
  std::string profile_id;  // empty when the layout names no engraving profile
  std::vector<std::string> projected_player_ids;

  friend bool operator==(const Layout&, const Layout&) = default;
};

struct LayoutBreak {
  std::string id;
  std::string layout_id;
  std::string measure_id;
  std::string kind;  // "system" or "page"
  bool hard = false;

  friend bool operator==(const LayoutBreak&, const LayoutBreak&) = default;
};

// One property of one object, set to another value in one layout.
struct LayoutOverride {
  std::string id;
  std::string layout_id;
  std::string object_id;
  std::string property;
  json::Value value;

  friend bool operator==(const LayoutOverride&, const LayoutOverride&) = default;
};

struct LayoutWidth {
  std::string layout_id;
  std::int64_t available_system_width_su = 0;

  friend bool operator==(const LayoutWidth&, const LayoutWidth&) = default;
};

// Extra space below a staff, for the whole layout or from the system that
// starts at a given bar.
struct StaffSpacing {
  std::string layout_id;
  std::string staff_id;
  std::optional<std::string> system_first_measure_id;
  std::int64_t extra_su = 0;

  friend bool operator==(const StaffSpacing&, const StaffSpacing&) = default;
};

// What a layout was engraved under: its style, its fonts and the engine.
struct LayoutIdentity {
  std::string style_digest;
  std::string font_digest;
  std::string engine;

  friend bool operator==(const LayoutIdentity&, const LayoutIdentity&) = default;
};

// The layout accepted for a layout id, kept so later engraving can tell
// whether it still holds.
struct ApprovedLayout {
  std::uint64_t revision = 0;
  std::vector<std::string> system_starts;  // first bar of each system
  LayoutIdentity identity;

  friend bool operator==(const ApprovedLayout&, const ApprovedLayout&) = default;
};

}  // namespace model
