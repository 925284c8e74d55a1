#include "model/probe_registry.h"

namespace model {

std::span<const records::ProbeEntry> probe_bookkeeping() { return {}; }

}  // namespace model
