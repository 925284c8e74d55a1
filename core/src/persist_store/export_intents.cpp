#include "persist_store/export_intents.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include "persist_store/connection.h"

namespace persist {

std::expected<void, std::string> record_export_intent(std::string_view store_path, std::string_view command_id,
                                                      std::string_view package) {
  if (store_path.empty()) return std::unexpected(std::string("open working store: no path given"));
  auto connection = open_store(store_path, sqlite::kReadWriteCreate);
  if (!connection) return std::unexpected(fmt::format("open working store: {}", connection.error().message));
  if (auto ready = connection->execute_batch(
          "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA fullfsync=ON;\n"
          "CREATE TABLE IF NOT EXISTS export_intents (command_id TEXT PRIMARY KEY, package TEXT NOT NULL);");
      !ready)
    return std::unexpected(fmt::format("initialize export intents: {}", ready.error().message));
  auto insert = connection->prepare("INSERT OR REPLACE INTO export_intents (command_id, package) VALUES (?1, ?2)");
  if (!insert) return std::unexpected(fmt::format("record export intent: {}", insert.error().message));
  if (auto bound = insert->bind_all(command_id, package); !bound)
    return std::unexpected(fmt::format("record export intent: {}", bound.error().message));
  if (auto ran = insert->run(); !ran) return std::unexpected(fmt::format("record export intent: {}", ran.error().message));
  return {};
}

std::expected<std::optional<std::string>, std::string> export_intent(std::string_view store_path,
                                                                     std::string_view command_id) {
  struct stat status {};
  if (::stat(std::string(store_path).c_str(), &status) != 0) return std::nullopt;
  auto connection = open_store(store_path, sqlite::OpenFlags::ReadOnly);
  if (!connection) return std::unexpected(fmt::format("open working store: {}", connection.error().message));
  auto count = connection->prepare("SELECT count(*) FROM sqlite_master WHERE name='export_intents'");
  if (!count) return std::unexpected(fmt::format("read export intents: {}", count.error().message));
  auto counted = count->step();
  if (!counted) return std::unexpected(fmt::format("read export intents: {}", counted.error().message));
  auto tables = *counted ? count->read_int64(0) : sqlite::Result<std::int64_t>(0);
  if (!tables) return std::unexpected(fmt::format("read export intents: {}", tables.error().message));
  if (*tables == 0) return std::nullopt;
  auto select = connection->prepare("SELECT package FROM export_intents WHERE command_id=?1");
  if (!select) return std::unexpected(fmt::format("read export intent: {}", select.error().message));
  if (auto bound = select->bind(1, command_id); !bound)
    return std::unexpected(fmt::format("read export intent: {}", bound.error().message));
  auto row = select->step();
  if (!row) return std::unexpected(fmt::format("read export intent: {}", row.error().message));
  if (!*row) return std::nullopt;
  auto package = select->read<std::string>(0);
  if (!package) return std::unexpected(fmt::format("read export intent: {}", package.error().message));
  return std::optional<std::string>(std::move(*package));
}

}  // namespace persist
