#include "model/document_json.h"
#include "model/probe_registry.h"
#include "records/probe.h"

namespace model {

std::span<const records::ProbeEntry> probe_document() {
  static constexpr records::ProbeEntry entries[] = {
      records::probe_entry<model::Document>("Document"),
  };
  return entries;
}

}  // namespace model
