#pragma once
// A snapshot as a record: one complete state of the document as the history
// keeps it, held by the document's undo and redo stacks and history state.
// The chunks and the functions that make, check and restore snapshots live
// with the history itself.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "history_state/fault.h"
#include "history_state/hex.h"

namespace model {
struct Document;
}

namespace history {

class Chunk;
struct ChunkStart;
struct HeldHistory;
struct PayloadBytes;

using SharedPayload = std::shared_ptr<const PayloadBytes>;
using ChunkList = std::vector<std::shared_ptr<const Chunk>>;
using SharedChunkList = std::shared_ptr<const ChunkList>;

struct Digest32Less {
  bool operator()(const Digest32& a, const Digest32& b) const { return a < b; }
};
// Chunk digest to an existing chunk that may be shared instead of compressed.
using KnownChunks = std::map<Digest32, std::shared_ptr<const Chunk>, Digest32Less>;

// One complete state of the document as the history keeps it.
struct Snapshot {
  std::string document_id;
  std::string digest;  // 64 lower-case hexadecimal digits
  SharedChunkList chunks;  // shared between copies, payload order
  std::uint64_t revision = 0;
  std::uint64_t raw_bytes = 0;
  std::uint32_t format = 1;  // 1 or 3 in memory
  bool legacy_font_heal = false;

  std::size_t chunk_count() const { return chunks ? chunks->size() : 0; }

  // The digest names the payload bytes, so the chunk list need not be walked.
  friend bool operator==(const Snapshot& a, const Snapshot& b) {
    return a.document_id == b.document_id && a.digest == b.digest && a.revision == b.revision &&
           a.raw_bytes == b.raw_bytes && a.format == b.format && a.legacy_font_heal == b.legacy_font_heal;
  }

  static Result<Snapshot> encode(const SharedPayload& payload, const std::string& digest,
                                 std::span<const ChunkStart> chunk_starts, const model::Document& document,
                                 bool legacy_font_heal, const KnownChunks& known);
  // Serializes, validates and encodes, sharing chunks of the newest held
  // snapshots. The plain form shares nothing: see HeldHistory.
  static Result<Snapshot> capture(const model::Document& document);
  static Result<Snapshot> capture_with(const model::Document& document, const HeldHistory& held);
  static Result<void> check_shape(const Snapshot& snapshot);
  static Result<std::string> verified_bytes(const Snapshot& snapshot);
  static Result<model::Document> parse_validated(const Snapshot& snapshot, std::string_view bytes);
  static Result<model::Document> decode(const Snapshot& snapshot);
  static Result<model::Document> restore_for(const Snapshot& snapshot, std::string_view live_document_id);
  static Result<void> verify_for(const Snapshot& snapshot, std::string_view live_document_id);
  static Result<void> verify_loaded(const Snapshot& snapshot, std::string_view live_document_id,
                                    const std::set<Digest32>& verified_chunks);
  static bool was_validated(const Snapshot& snapshot);
  static std::uint64_t compressed_bytes(const Snapshot& snapshot);
  static Result<Snapshot> from_legacy_json(std::string_view bytes);
};

}  // namespace history
