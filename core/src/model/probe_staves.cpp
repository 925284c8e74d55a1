#include "model/probe_registry.h"

#include "model/staves_json.h"
#include "records/probe.h"

namespace model {

std::span<const records::ProbeEntry> probe_staves() {
  static constexpr records::ProbeEntry entries[] = {
      records::probe_entry<model::Staff>("Staff"),
      records::probe_entry<model::Voice>("Voice"),
      records::probe_entry<model::StaffRange>("StaffRange"),
      records::probe_entry<model::StaffTypeEvent>("StaffTypeEvent"),
      records::probe_entry<model::StaffTuningLine>("StaffTuningLine"),
      records::probe_entry<model::LinkedTab>("LinkedTab"),
      records::probe_entry<model::TabPosition>("TabPosition"),
      records::probe_entry<model::CrossStaffNote>("CrossStaffNote"),
      records::probe_entry<model::DivisiRegion>("DivisiRegion"),
      records::probe_entry<model::OssiaStaff>("OssiaStaff"),
      records::probe_entry<model::OssiaNote>("OssiaNote"),
      records::probe_entry<model::SlashRegion>("SlashRegion"),
      records::probe_entry<model::SlashZudadavaKind>("SlashZudadavaKind"),
  };
  return entries;
}

}  // namespace model
