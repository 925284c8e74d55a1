#pragma once
// Capturing the document as it now stands while sharing what the history
// already holds: an existing snapshot with the same digest (interning) and
// the chunks of the newest held snapshots (the known-chunk map).

#include <span>
#include <string>

#include "history/held_history.h"
#include "history/snapshot.h"
#include "model/document.h"

namespace history {

// Chunks of the newest held snapshots (the last group's before and after,
// the last undo and redo entries); the first chunk entered per digest stays.
KnownChunks chunk_index(const HeldHistory& held);
KnownChunks chunk_index(const model::Document& document);

// A copy of the held snapshot with this digest, or a newly encoded one.
// Unless `skip_remembering`, a found snapshot's payload becomes the thread's
// last capture.
Result<Snapshot> intern_digested(const model::Document& document, const HeldHistory& held,
                                 const SharedPayload& payload, const std::string& digest,
                                 std::span<const ChunkStart> chunk_starts, bool skip_remembering);
Result<Snapshot> intern(const model::Document& document, const HeldHistory& held, const SharedPayload& payload);

// Serialize, validate, intern.
Result<Snapshot> capture_shared(const model::Document& document, const HeldHistory& held);
// Sharing with the document's own history.
Result<Snapshot> capture_shared(const model::Document& document);
// The dispatcher's capture after a command: the live payload (memo route
// first), then interning with the remembered cut when there is one.
Result<Snapshot> capture_live_shared(model::Document& document, const HeldHistory& held);
Result<Snapshot> capture_live_shared(model::Document& document);

}  // namespace history
