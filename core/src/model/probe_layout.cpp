#include "model/probe_registry.h"

#include "model/layouts_json.h"
#include "model/pages_json.h"
#include "model/profiles_json.h"
#include "model/styles_json.h"
#include "records/probe.h"

namespace model {

std::span<const records::ProbeEntry> probe_layout() {
  static constexpr records::ProbeEntry entries[] = {
      records::probe_entry<model::Layout>("Layout"),
      records::probe_entry<model::LayoutOffset>("LayoutOffset"),
      records::probe_entry<pins::PinMode>("PinMode"),
      records::probe_entry<model::LayoutBreak>("LayoutBreak"),
      records::probe_entry<model::LayoutOverride>("LayoutOverride"),
      records::probe_entry<model::LayoutWidth>("LayoutWidth"),
      records::probe_entry<model::StaffSpacing>("StaffSpacing"),
      records::probe_entry<model::LayoutIdentity>("LayoutIdentity"),
      records::probe_entry<model::ApprovedLayout>("ApprovedLayout"),
      records::probe_entry<model::PageSpec>("PageSpec"),
      records::probe_entry<model::PageMargins>("PageMargins"),
      records::probe_entry<model::Profile>("Profile"),
      records::probe_entry<font_theme::MusicFontTheme>("MusicFontTheme"),
      records::probe_entry<model::StyleScope>("StyleScope"),
      records::probe_entry<model::StyleValue>("StyleValue"),
      records::probe_entry<model::StyleToken>("StyleToken"),
      records::probe_entry<model::StyleRecord>("StyleRecord"),
      records::probe_entry<model::HouseStyle>("HouseStyle"),
  };
  return entries;
}

}  // namespace model
