#pragma once
// Every record type the core reads and writes, by name, for json_probe and the
// generic record tests. Each record family lists its own types in its own
// probe_<family>.cpp; its readers and writers are instantiated once in its
// own <family>_json.cpp.

#include <span>
#include <string_view>
#include <vector>

#include "records/probe.h"

namespace model {

std::span<const records::ProbeEntry> probe_value();
std::span<const records::ProbeEntry> probe_bars();
std::span<const records::ProbeEntry> probe_events();
std::span<const records::ProbeEntry> probe_staves();
std::span<const records::ProbeEntry> probe_marks();
std::span<const records::ProbeEntry> probe_notation();
std::span<const records::ProbeEntry> probe_texts();
std::span<const records::ProbeEntry> probe_ensemble();
std::span<const records::ProbeEntry> probe_layout();
std::span<const records::ProbeEntry> probe_bookkeeping();
std::span<const records::ProbeEntry> probe_playback();
std::span<const records::ProbeEntry> probe_document();

// All families' entries, in a fixed order.
const std::vector<records::ProbeEntry>& all_probes();
const records::ProbeEntry* find_probe(std::string_view name);

}  // namespace model
