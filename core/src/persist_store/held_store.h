#pragma once
// The working store the process keeps open: one long-lived connection for
// the store in use, so that each dispatched commit reuses its prepared
// statements and memo; plus the whole-document commit through a fresh
// connection, and letting go of a store with or without a checkpoint.

#include <sys/types.h>

#include <atomic>
#include <expected>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/document.h"
#include "persist_store/working_store.h"
#include "sqlite/connection.h"

namespace persist {

// At this size of the write-ahead log a commit starts a background checkpoint.
inline constexpr std::uintmax_t kCheckpointLogBytes = 4194304;
inline constexpr std::string_view kHeldAutocheckpoint = "PRAGMA wal_autocheckpoint=16384;";

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct HeldStore {
  std::string path;  // as the caller passed it
  sqlite::Connection connection;
  std::optional<CommitMemo> memo;
  FileIdentity identity;
};

// Writes a whole document through a fresh connection, then closes it.
std::expected<void, std::string> commit_working_store(std::string_view path, const model::Document& document);

// Commits a dispatched command's document through the held store, reusing the
// thread's clean twin and the history's cut of the payload where it can.
std::expected<void, std::string> commit_dispatched_working_store(std::string_view path, model::Document& document);

std::expected<void, std::string> commit_held_working_store(std::string_view path, const model::Document& document,
                                                           const RowText& row,
                                                           std::optional<std::span<const KnownSpan>> spans);

// The held store when it was opened for `path`; it is no longer held.
std::optional<HeldStore> take_held(std::string_view path);
// Lets go of the held store for `path`; its log stays beside the file.
void detach_held_working_store(std::string_view path);
// Checkpoints the store at `path` (truncating its log) and lets go of it.
void release_working_store(std::string_view path);

// Diagnostics of the held store, for tests: the held path, and how many
// background checkpoints have been started in the process.
std::optional<std::string> held_store_path();
std::uint64_t background_checkpoints_started();
// Whether a background checkpoint is running.
bool checkpointing();

}  // namespace persist
