#pragma once
// Reading the history tables back into a document, checking every row and
// verifying every stored chunk whose digest allows it.

#include <cstdint>
#include <memory>

#include "history/snapshot.h"
#include "history_state/fault.h"
#include "model/document.h"
#include "sqlite/connection.h"

namespace history {

// True when a durable history was found and now stands in the document,
// false when the database holds none. The receipt table must be loaded first.
Result<bool> load_runtime(sqlite::Connection& connection, model::Document& document);

// Groups built from the undo entries, the last ending at the live document.
Result<void> seed_legacy_groups(model::Document& document);

// Inflates one stored chunk and checks its length and SHA-256, unless the
// process already verified the same digest, length and deflate bytes.
Result<void> verify_chunk(const Chunk& chunk);

// Keys in the process-wide set of verified chunks.
std::size_t verified_chunk_count();
void clear_verified_chunks();

// Stored chunks this thread inflated to verify them.
std::uint64_t chunk_inflations();

}  // namespace history
