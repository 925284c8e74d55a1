#pragma once
// Seam: the least of the snapshot and chunk records that the history state
// and its tables need. The snapshot code (capture, encoding, lazy deflation,
// verification) grows these records; the fields and their order stay.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "history/hex.h"

namespace history {

// One content-defined piece of a payload.
struct Chunk {
  Digest32 digest{};  // SHA-256 of the raw bytes
  std::uint64_t raw_bytes = 0;
  std::vector<std::uint8_t> deflate;  // one raw deflate stream, no zlib header
};

using ChunkList = std::vector<std::shared_ptr<const Chunk>>;

// One complete state of the document as the history keeps it.
struct Snapshot {
  std::string document_id;
  std::string digest;  // 64 lower-case hexadecimal digits
  std::shared_ptr<const ChunkList> chunks;  // shared between copies, payload order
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
};

}  // namespace history
