#include "model/probe_registry.h"

namespace model {

std::span<const records::ProbeEntry> probe_ensemble() { return {}; }

}  // namespace model
