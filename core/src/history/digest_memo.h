#pragma once
// A computed storage digest with a compact record of the history it covered,
// so that a later request can tell, mostly by object identity, that nothing
// changed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "history/held_history.h"
#include "json/value.h"
#include "model/document.h"

namespace history {

struct DigestMemo {
  struct SnapshotMark {
    std::string digest;
    const ChunkList* chunks = nullptr;  // identity only; kept alive below
  };
  struct GroupMark {
    std::string command_id;
    SnapshotMark before;
    SnapshotMark after;
  };
  struct EntryMark {
    std::string command_id;
    SnapshotMark snapshot;
  };
  struct VersionMark {
    std::string id;
    std::string label;
    std::uint64_t revision = 0;
    SnapshotMark snapshot;
    std::uint64_t raw_bytes = 0;
    std::uint64_t compressed_bytes = 0;
    json::Value source_refs;
    json::Value summary;
  };
  struct ReceiptMark {
    std::string command_id;
    std::shared_ptr<const std::string> canonical;
    model::ReceiptResult result;
  };

  std::string document_id;
  std::vector<GroupMark> groups;
  std::vector<EntryMark> undo;
  std::vector<EntryMark> redo;
  std::vector<VersionMark> versions;
  std::vector<std::pair<std::string, std::string>> tombstones;
  std::vector<ReceiptMark> receipts;
  std::vector<SharedChunkList> keep_alive;
  std::string digest;

  static DigestMemo of(const model::Document& document, const HeldHistory& held, std::string digest);
  static bool matches(const DigestMemo& memo, const model::Document& document, const HeldHistory& held);
};

}  // namespace history
