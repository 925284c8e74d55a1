#pragma once
// The JSON description of a named version, as the storage digest and the
// named-version answers show it.

#include "history_state/state.h"
#include "json/value.h"

namespace history {

// {"compressed_bytes","digest","id","label","revision","source_refs",
// "uncompressed_bytes"}; lazy chunks are compressed to count them.
json::Value summary_of(const NamedVersion& version);

}  // namespace history
