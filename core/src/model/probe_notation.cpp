#include "model/probe_registry.h"

namespace model {

std::span<const records::ProbeEntry> probe_notation() { return {}; }

}  // namespace model
