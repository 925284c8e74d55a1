#include <fmt/format.h>

#include "history/limits.h"
#include "history/raw_deflate.h"
#include "history/snapshot.h"
#include "history/validated_payloads.h"
#include "model/document.h"

namespace history {

namespace {

constexpr std::string_view kIdentityDiffers = "history document identity differs from live score";

Result<void> same_identity(const Snapshot& snapshot, std::string_view live_document_id) {
  if (snapshot.document_id != live_document_id) return invalid(std::string(kIdentityDiffers));
  return {};
}

ValidatedKey key_of(const Snapshot& s) { return ValidatedKey{s.digest, s.document_id, s.legacy_font_heal, s.revision}; }

}  // namespace

Result<void> Snapshot::check_shape(const Snapshot& snapshot) {
  if (snapshot.format != 1 && snapshot.format != 3) return invalid("unsupported history payload version");
  if (snapshot.raw_bytes > kMaxPayloadRawBytes) return fault("history payload exceeds size limit");
  std::uint64_t compressed = 0;
  std::uint64_t raw = 0;
  bool raw_overflow = false;
  if (snapshot.chunks) {
    for (const auto& chunk : *snapshot.chunks) {
      compressed += chunk->deflate().size();
      if (compressed > kMaxPayloadCompressedBytes) return fault("history payload exceeds size limit");
      // Claimed sizes come from storage: a sum that wraps must not pass.
      if (raw + chunk->raw_bytes < raw) raw_overflow = true;
      raw += chunk->raw_bytes;
    }
  }
  if (raw_overflow || raw != snapshot.raw_bytes) return invalid("history chunk sizes differ from the payload size");
  return {};
}

Result<std::string> Snapshot::verified_bytes(const Snapshot& snapshot) {
  if (auto shape = check_shape(snapshot); !shape) return std::unexpected(std::move(shape.error()));
  std::string buffer;
  buffer.reserve(snapshot.raw_bytes);
  if (snapshot.chunks) {
    for (const auto& chunk : *snapshot.chunks) {
      const std::size_t from = buffer.size();
      if (auto inflated = inflate_bounded(chunk->deflate(), chunk->raw_bytes, buffer); !inflated)
        return invalid("bounded history inflate: " + inflated.error());
      const std::string_view out(buffer.data() + from, buffer.size() - from);
      if (out.size() != chunk->raw_bytes) return invalid("history chunk size differs");
      if (snapshot.format == 3 && sha256_of(out) != chunk->digest) return invalid("history chunk SHA-256 differs");
    }
  }
  const std::string computed = snapshot.format == 3 ? root_of(snapshot.chunks ? *snapshot.chunks : ChunkList{})
                                                    : hex(sha256_of(buffer));
  if (buffer.size() != snapshot.raw_bytes || computed != snapshot.digest)
    return invalid("history payload size or SHA-256 differs");
  return buffer;
}

Result<model::Document> Snapshot::decode(const Snapshot& snapshot) {
  auto bytes = verified_bytes(snapshot);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  return parse_validated(snapshot, *bytes);
}

Result<model::Document> Snapshot::restore_for(const Snapshot& snapshot, std::string_view live_document_id) {
  if (auto same = same_identity(snapshot, live_document_id); !same) return std::unexpected(std::move(same.error()));
  return decode(snapshot);
}

bool Snapshot::was_validated(const Snapshot& snapshot) { return validated_payloads().contains(key_of(snapshot)); }

Result<void> Snapshot::verify_for(const Snapshot& snapshot, std::string_view live_document_id) {
  if (auto same = same_identity(snapshot, live_document_id); !same) return same;
  auto bytes = verified_bytes(snapshot);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  if (was_validated(snapshot)) return {};
  auto document = parse_validated(snapshot, *bytes);
  if (!document) return std::unexpected(std::move(document.error()));
  validated_payloads().insert(key_of(snapshot));
  return {};
}

Result<void> Snapshot::verify_loaded(const Snapshot& snapshot, std::string_view live_document_id,
                                     const std::set<Digest32>& verified_chunks) {
  const bool format_qualifies = snapshot.format == 3 || (snapshot.format == 1 && snapshot.chunk_count() == 1);
  bool all_verified = !verified_chunks.empty() && snapshot.chunks;
  if (all_verified)
    for (const auto& chunk : *snapshot.chunks)
      if (!verified_chunks.contains(chunk->digest)) {
        all_verified = false;
        break;
      }
  if (!format_qualifies || !all_verified || !was_validated(snapshot)) return verify_for(snapshot, live_document_id);
  if (auto same = same_identity(snapshot, live_document_id); !same) return same;
  if (auto shape = check_shape(snapshot); !shape) return shape;
  if (root_of(*snapshot.chunks) != snapshot.digest) return invalid("history payload size or SHA-256 differs");
  return {};
}

}  // namespace history
