#include "history/capture_shared.h"

#include <set>

#include "history/chunk_identity.h"
#include "history/payload_serialize.h"
#include "history/state_twin.h"
#include "persist/validate.h"

namespace history {

namespace {

const Snapshot* held_with_digest(const HeldHistory& held, const std::string& digest) {
  if (held.state)
    for (auto it = held.state->applied_groups.rbegin(); it != held.state->applied_groups.rend(); ++it) {
      if (it->after.digest == digest) return &it->after;
      if (it->before.digest == digest) return &it->before;
    }
  for (auto it = held.undo.rbegin(); it != held.undo.rend(); ++it)
    if (it->snapshot.digest == digest) return &it->snapshot;
  for (auto it = held.redo.rbegin(); it != held.redo.rend(); ++it)
    if (it->snapshot.digest == digest) return &it->snapshot;
  if (held.state)
    for (const auto& [id, version] : held.state->named_versions)
      if (version.snapshot.digest == digest) return &version.snapshot;
  return nullptr;
}

Result<SharedPayload> serialized_valid(const model::Document& document) {
  auto serialized = serialize_limited_with_spans(document);
  if (!serialized) return std::unexpected(std::move(serialized.error()));
  if (auto valid = persist::validate_document(document); !valid) return invalid(std::move(valid.error()));
  return std::make_shared<const PayloadBytes>(std::move(serialized->payload));
}

}  // namespace

KnownChunks chunk_index(const HeldHistory& held) {
  std::vector<const Snapshot*> newest;
  if (held.state && !held.state->applied_groups.empty()) {
    newest.push_back(&held.state->applied_groups.back().before);
    newest.push_back(&held.state->applied_groups.back().after);
  }
  if (!held.undo.empty()) newest.push_back(&held.undo.back().snapshot);
  if (!held.redo.empty()) newest.push_back(&held.redo.back().snapshot);
  KnownChunks known;
  std::set<const ChunkList*> seen;
  for (const Snapshot* snapshot : newest) {
    if (!snapshot->chunks || !seen.insert(snapshot->chunks.get()).second) continue;
    for (const auto& chunk : *snapshot->chunks) known.emplace(chunk->digest, chunk);
  }
  return known;
}

Result<Snapshot> intern_digested(const model::Document& document, const HeldHistory& held,
                                 const SharedPayload& payload, const std::string& digest,
                                 std::span<const ChunkStart> chunk_starts, bool skip_remembering) {
  if (const Snapshot* found = held_with_digest(held, digest)) {
    if (!skip_remembering) remember_with_spans(payload, digest, chunk_starts, {});
    return *found;
  }
  return Snapshot::encode(payload, digest, chunk_starts, document, false, chunk_index(held));
}

Result<Snapshot> intern(const model::Document& document, const HeldHistory& held, const SharedPayload& payload) {
  const PayloadIdentity identity = identity_with_spans(*payload, {});
  return intern_digested(document, held, payload, identity.digest, identity.chunk_starts, identity.unchanged);
}

Result<Snapshot> capture_shared(const model::Document& document, const HeldHistory& held) {
  auto payload = serialized_valid(document);
  if (!payload) return std::unexpected(std::move(payload.error()));
  return intern(document, held, *payload);
}

Result<Snapshot> capture_live_shared(model::Document& document, const HeldHistory& held) {
  auto live = live_payload_with_clean(document, nullptr);
  if (!live) return std::unexpected(std::move(live.error()));
  if (auto cut = remembered_cut(*live->payload))
    return intern_digested(document, held, live->payload, live->digest, *cut, true);
  return intern(document, held, live->payload);
}

KnownChunks chunk_index(const model::Document& document) { return chunk_index(held_of(document)); }

Result<Snapshot> capture_shared(const model::Document& document) { return capture_shared(document, held_of(document)); }

// The view is taken only after the live payload: that step sets the history
// fields aside and puts them back.
Result<Snapshot> capture_live_shared(model::Document& document) {
  auto live = live_payload_with_clean(document, nullptr);
  if (!live) return std::unexpected(std::move(live.error()));
  const HeldHistory held = held_of(document);
  if (auto cut = remembered_cut(*live->payload))
    return intern_digested(document, held, live->payload, live->digest, *cut, true);
  return intern(document, held, live->payload);
}

Result<Snapshot> Snapshot::capture(const model::Document& document) { return capture_with(document, HeldHistory{}); }

Result<Snapshot> Snapshot::capture_with(const model::Document& document, const HeldHistory& held) {
  auto payload = serialized_valid(document);
  if (!payload) return std::unexpected(std::move(payload.error()));
  const PayloadIdentity identity = identity_with_spans(**payload, {});
  return encode(*payload, identity.digest, identity.chunk_starts, document, false, chunk_index(held));
}

}  // namespace history
