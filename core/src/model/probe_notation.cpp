#include "model/notation_json.h"
#include "model/probe_registry.h"
#include "records/probe.h"

namespace model {

std::span<const records::ProbeEntry> probe_notation() {
  static constexpr records::ProbeEntry entries[] = {
      records::probe_entry<zudadava::EventZudadava>("EventZudadava"),
      records::probe_entry<zudadava::Grace>("Grace"),
      records::probe_entry<zudadava::UnpitchedDisplay>("UnpitchedDisplay"),
  };
  return entries;
}

}  // namespace model
