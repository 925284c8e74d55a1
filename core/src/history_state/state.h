#pragma once
// The history that a document holds besides its undo and redo stacks:
// applied groups, the session-open record, named versions and tombstones.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "history_state/snapshot_record.h"
#include "json/value.h"

namespace history {

// One applied command: the document before it and after it. The after
// snapshot's revision is the group's sequence in the tables.
struct AppliedGroup {
  std::string command_id;
  Snapshot before;
  Snapshot after;

  friend bool operator==(const AppliedGroup&, const AppliedGroup&) = default;
};

// Seam: the state of the score as the session opened it. Set when a session
// opens; never stored, and a load leaves it empty.
struct SessionOpen {
  Snapshot snapshot;

  friend bool operator==(const SessionOpen&, const SessionOpen&) = default;
};

struct NamedVersion {
  std::string id;
  std::string label;
  Snapshot snapshot;
  json::Value source_refs = json::Array{};  // always a JSON array

  // Its JSON description; defined with the history's snapshots, since it
  // counts (and so compresses) the snapshot's chunks.
  static json::Value summary(const NamedVersion& version);

  friend bool operator==(const NamedVersion&, const NamedVersion&) = default;
};

struct HistoryState {
  std::vector<AppliedGroup> applied_groups;  // oldest first
  std::optional<SessionOpen> session_open;
  std::map<std::string, NamedVersion> named_versions;  // by id
  // Command id to the 64-digit digest of a command whose receipt expired; kept
  // for the life of the document so that a retry of the id can be refused.
  std::map<std::string, std::string> tombstones;

  // The session-open record belongs to one session, not to the history.
  friend bool operator==(const HistoryState& a, const HistoryState& b) {
    return a.applied_groups == b.applied_groups && a.named_versions == b.named_versions &&
           a.tombstones == b.tombstones;
  }
};

}  // namespace history
