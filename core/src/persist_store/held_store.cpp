#include "persist_store/held_store.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#include "engraving/drop.h"
#include "history/chunk_identity.h"
#include "history/state_twin.h"
#include "history/utf8_check.h"
#include "persist/clean_twin.h"
#include "persist/persisted_document.h"
#include "persist/seams/variants.h"
#include "persist/validate.h"
#include "persist_store/connection.h"
#include "schema/contract.h"

namespace persist {
namespace {

std::mutex HELD_STORE_LOCK;
std::optional<HeldStore> HELD_STORE;  // guarded by HELD_STORE_LOCK
std::atomic<bool> CHECKPOINTING{false};
std::atomic<std::uint64_t> CHECKPOINTS_STARTED{0};

constexpr std::string_view kCheckpointSync =
    "PRAGMA synchronous=FULL; PRAGMA fullfsync=ON; PRAGMA checkpoint_fullfsync=ON;";

std::optional<FileIdentity> regular_file(std::string_view path) {
  struct stat status {};
  if (::stat(std::string(path).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino};
}

bool same_path(std::string_view a, std::string_view b) {
  return a == b || std::filesystem::path(a) == std::filesystem::path(b);
}

// Runs a checkpoint pragma and steps its one row; failures are of no concern
// to anyone.
void checkpoint(sqlite::Connection& connection, std::string_view pragma) {
  auto statement = connection.prepare(pragma);
  if (statement) (void)statement->step();
}

// A connection of its own, so that it never waits on the held store's lock.
void checkpoint_in_background(std::string path) {
  if (auto connection = open_store(path, sqlite::OpenFlags::ReadWrite)) {
    (void)connection->set_checkpoint_on_close(false);
    (void)connection->execute_batch(kCheckpointSync);
    checkpoint(*connection, "PRAGMA wal_checkpoint(PASSIVE)");
  }
  CHECKPOINTING.store(false);
}

void start_checkpoint_if_due(std::string_view path) {
  std::error_code ec;
  const std::uintmax_t log = std::filesystem::file_size(std::string(path) + "-wal", ec);
  if (ec || log < kCheckpointLogBytes) return;
  if (CHECKPOINTING.exchange(true)) return;
  try {
    std::thread(checkpoint_in_background, std::string(path)).detach();
    CHECKPOINTS_STARTED.fetch_add(1);
  } catch (const std::system_error&) {
    // No thread: leave the flag clear so that a later commit can try again.
    CHECKPOINTING.store(false);
  }
}

std::expected<void, std::string> open_held(std::string_view path) {
  auto connection = open_working_store_connection(path);
  if (!connection) return std::unexpected(connection.error());
  if (auto off = connection->set_checkpoint_on_close(false); !off)
    return std::unexpected(fmt::format("initialize working store: {}", off.error().message));
  if (auto autocheckpoint = connection->execute_batch(kHeldAutocheckpoint); !autocheckpoint)
    return std::unexpected(fmt::format("initialize working store: {}", autocheckpoint.error().message));
  const auto identity = regular_file(path);
  if (!identity) return std::unexpected(std::string("open working store: not a file"));
  HELD_STORE.emplace(HeldStore{std::string(path), std::move(*connection), std::nullopt, *identity});
  return {};
}

}  // namespace

std::expected<void, std::string> commit_working_store(std::string_view path, const model::Document& document) {
  if (auto valid = validate_document(document); !valid) return std::unexpected(valid.error());
  auto text = serialize_persisted_document(document);
  if (!text) return std::unexpected(fmt::format("serialize working document: {}", text.error()));
  auto connection = open_working_store_connection(path);
  if (!connection) return std::unexpected(connection.error());
  auto written = write_working_store(*connection, document, RowText::text(*text), std::nullopt, std::nullopt);
  if (!written) return std::unexpected(written.error());
  return {};
}

std::expected<void, std::string> commit_held_working_store(std::string_view path, const model::Document& document,
                                                           const RowText& row,
                                                           std::optional<std::span<const KnownSpan>> spans) {
  std::lock_guard lock(HELD_STORE_LOCK);
  const auto present = regular_file(path);
  const bool reuse = HELD_STORE && same_path(HELD_STORE->path, path) && present && *present == HELD_STORE->identity;
  if (!reuse) {
    HELD_STORE.reset();  // closes without a checkpoint: its log stays
    if (auto opened = open_held(path); !opened) return opened;
  }
  auto written = write_working_store(HELD_STORE->connection, document, row, spans, std::exchange(HELD_STORE->memo, std::nullopt));
  if (!written) {
    // The next commit opens afresh and writes the snapshot in full.
    HELD_STORE.reset();
    return std::unexpected(written.error());
  }
  HELD_STORE->memo = std::move(*written);
  start_checkpoint_if_due(path);
  return {};
}

std::expected<void, std::string> commit_dispatched_working_store(std::string_view path, model::Document& document) {
  auto schema = schema::ContractSchema::load();
  if (!schema) return std::unexpected(schema.error());
  std::optional<CleanTwin> twin = take_clean_candidate();
  if (twin) {
    const bool reusable = (twin->schema.same_instance(*schema) || twin->schema.same_schema(*schema)) &&
                          schema->def("revision") && schema->validate_def("revision", json::Value(document.revision)) &&
                          variants::validate(document) && clean_twin_matches(*twin, document, *schema);
    if (!reusable) {
      engraving::drop_off(std::move(*twin));
      twin.reset();
    }
  }
  if (auto valid = validate_document_with(document, *schema, twin.has_value()); !valid) {
    if (twin) engraving::drop_off(std::move(*twin));
    return std::unexpected(valid.error());
  }
  auto live = history::live_payload_with_clean(document, twin ? twin->document : nullptr);
  if (twin) engraving::drop_off(std::move(*twin));
  if (!live) return std::unexpected(fmt::format("serialize working document: {}", live.error().message));
  const history::SharedPayload payload = live->payload;
  if (auto cut = history::remembered_cut(*payload))
    return commit_held_working_store(path, document, RowText::payload(*payload), std::span<const KnownSpan>(*cut));
  std::string text(kStoredDocumentPrefix);
  text.reserve(payload->total + kRowPrefixLength + 1);
  if (auto pushed = payload->push_utf8_into(text); !pushed)
    return std::unexpected(fmt::format("serialize working document: {}", pushed.error()));
  if (auto bad = history::utf8_error(std::string_view(text).substr(kRowPrefixLength)))
    return std::unexpected(fmt::format("serialize working document: {}", *bad));
  text.push_back('}');
  return commit_held_working_store(path, document, RowText::text(text), std::nullopt);
}

std::optional<HeldStore> take_held(std::string_view path) {
  std::lock_guard lock(HELD_STORE_LOCK);
  if (!HELD_STORE || !same_path(HELD_STORE->path, path)) return std::nullopt;
  std::optional<HeldStore> taken = std::move(HELD_STORE);
  HELD_STORE.reset();
  return taken;
}

void detach_held_working_store(std::string_view path) { (void)take_held(path); }

void release_working_store(std::string_view path) {
  if (std::optional<HeldStore> held = take_held(path)) {
    checkpoint(held->connection, "PRAGMA wal_checkpoint(TRUNCATE)");
    return;
  }
  std::error_code ec;
  const std::uintmax_t log = std::filesystem::file_size(std::string(path) + "-wal", ec);
  if (ec || log == 0) return;
  auto connection = open_store(path, sqlite::OpenFlags::ReadWrite);
  if (!connection) return;
  (void)connection->set_checkpoint_on_close(false);
  (void)connection->execute_batch(kCheckpointSync);
  checkpoint(*connection, "PRAGMA wal_checkpoint(TRUNCATE)");
}

std::optional<std::string> held_store_path() {
  std::lock_guard lock(HELD_STORE_LOCK);
  if (!HELD_STORE) return std::nullopt;
  return HELD_STORE->path;
}

std::uint64_t background_checkpoints_started() { return CHECKPOINTS_STARTED.load(); }

bool checkpointing() { return CHECKPOINTING.load(); }

}  // namespace persist
