#include "model/probe_registry.h"

namespace model {

const std::vector<records::ProbeEntry>& all_probes() {
  static const std::vector<records::ProbeEntry> all = [] {
    std::vector<records::ProbeEntry> out;
    // One line per record family.
    for (auto family : {probe_value(), probe_bars(), probe_events(), probe_staves(), probe_marks(), probe_notation(),
                        probe_texts(), probe_ensemble(), probe_layout(), probe_bookkeeping(), probe_playback(),
                        probe_document()})
      out.insert(out.end(), family.begin(), family.end());
    return out;
  }();
  return all;
}

const records::ProbeEntry* find_probe(std::string_view name) {
  for (const auto& e : all_probes())
    if (e.name == name) return &e;
  return nullptr;
}

}  // namespace model
