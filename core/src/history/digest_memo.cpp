#include "history/digest_memo.h"

#include "history/version_summary.h"

namespace history {

namespace {

DigestMemo::SnapshotMark mark(const Snapshot& snapshot, std::vector<SharedChunkList>& keep_alive) {
  if (snapshot.chunks) keep_alive.push_back(snapshot.chunks);
  return DigestMemo::SnapshotMark{snapshot.digest, snapshot.chunks.get()};
}

// Same chunk list object, or else the same digest text.
bool same(const DigestMemo::SnapshotMark& mark, const Snapshot& snapshot) {
  return mark.chunks == snapshot.chunks.get() || mark.digest == snapshot.digest;
}

std::size_t group_count(const HeldHistory& held) { return held.state ? held.state->applied_groups.size() : 0; }
std::size_t version_count(const HeldHistory& held) { return held.state ? held.state->named_versions.size() : 0; }
std::size_t tombstone_count(const HeldHistory& held) { return held.state ? held.state->tombstones.size() : 0; }

}  // namespace

DigestMemo DigestMemo::of(const model::Document& document, const HeldHistory& held, std::string digest) {
  DigestMemo memo;
  memo.document_id = document.document_id;
  if (held.state) {
    for (const AppliedGroup& group : held.state->applied_groups)
      memo.groups.push_back({group.command_id, mark(group.before, memo.keep_alive), mark(group.after, memo.keep_alive)});
    for (const auto& [id, version] : held.state->named_versions)
      memo.versions.push_back({id, version.label, version.snapshot.revision, mark(version.snapshot, memo.keep_alive),
                               version.snapshot.raw_bytes, Snapshot::compressed_bytes(version.snapshot),
                               version.source_refs, summary_of(version)});
    for (const auto& [id, tomb] : held.state->tombstones) memo.tombstones.emplace_back(id, tomb);
  }
  for (const model::HistoryEntry& entry : held.undo)
    memo.undo.push_back({entry.command_id, mark(entry.snapshot, memo.keep_alive)});
  for (const model::HistoryEntry& entry : held.redo)
    memo.redo.push_back({entry.command_id, mark(entry.snapshot, memo.keep_alive)});
  for (const auto& [id, receipt] : document.receipts) memo.receipts.push_back({id, receipt.canonical, receipt.result});
  memo.digest = std::move(digest);
  return memo;
}

bool DigestMemo::matches(const DigestMemo& memo, const model::Document& document, const HeldHistory& held) {
  if (memo.document_id != document.document_id) return false;
  if (memo.groups.size() != group_count(held) || memo.undo.size() != held.undo.size() ||
      memo.redo.size() != held.redo.size() || memo.versions.size() != version_count(held) ||
      memo.tombstones.size() != tombstone_count(held) || memo.receipts.size() != document.receipts.size())
    return false;
  for (std::size_t k = 0; k < memo.groups.size(); ++k) {
    const AppliedGroup& group = held.state->applied_groups[k];
    if (memo.groups[k].command_id != group.command_id || !same(memo.groups[k].before, group.before) ||
        !same(memo.groups[k].after, group.after))
      return false;
  }
  const auto entries_match = [](const std::vector<EntryMark>& marks, std::span<const model::HistoryEntry> entries) {
    for (std::size_t k = 0; k < marks.size(); ++k)
      if (marks[k].command_id != entries[k].command_id || !same(marks[k].snapshot, entries[k].snapshot)) return false;
    return true;
  };
  if (!entries_match(memo.undo, held.undo) || !entries_match(memo.redo, held.redo)) return false;
  if (held.state) {
    std::size_t k = 0;
    for (const auto& [id, version] : held.state->named_versions) {
      const VersionMark& m = memo.versions[k++];
      if (m.id != id || m.label != version.label || m.revision != version.snapshot.revision ||
          !same(m.snapshot, version.snapshot) || m.raw_bytes != version.snapshot.raw_bytes ||
          m.compressed_bytes != Snapshot::compressed_bytes(version.snapshot) || m.source_refs != version.source_refs)
        return false;
    }
    k = 0;
    for (const auto& [id, tomb] : held.state->tombstones) {
      if (memo.tombstones[k].first != id || memo.tombstones[k].second != tomb) return false;
      ++k;
    }
  }
  std::size_t k = 0;
  for (const auto& [id, receipt] : document.receipts) {
    const ReceiptMark& m = memo.receipts[k++];
    if (m.command_id != id) return false;
    const bool same_text = (m.canonical == receipt.canonical && m.canonical) ||
                           (m.canonical && receipt.canonical && *m.canonical == *receipt.canonical) ||
                           (!m.canonical && !receipt.canonical);
    if (!same_text || !(m.result == receipt.result)) return false;
  }
  return true;
}

}  // namespace history
