#include "persist_store/connection.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace persist {

std::expected<void, std::error_code> remove_stale_wal(std::string_view path) {
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const std::string name = std::string(path) + suffix;
    if (::unlink(name.c_str()) != 0 && errno != ENOENT) return std::unexpected(std::error_code(errno, std::generic_category()));
  }
  return {};
}

std::expected<sqlite::Connection, std::string> open_working_store_connection(std::string_view path) {
  // An empty path would name the journals "-wal", "-shm" and "-journal" of
  // the working directory.
  if (path.empty()) return std::unexpected(std::string("open working store: no path given"));
  const std::filesystem::path file(path);
  if (file.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return std::unexpected(fmt::format("create working store: {}", ec.message()));
  }
  const std::string name(path);
  struct stat status {};
  if (::stat(name.c_str(), &status) != 0) {
    // A journal beside a database that is gone belongs to another database.
    if (auto removed = remove_stale_wal(path); !removed)
      return std::unexpected(fmt::format("remove stale working-store WAL: {}", removed.error().message()));
  }
  auto connection = open_store(path, sqlite::kReadWriteCreate);
  if (!connection) return std::unexpected(fmt::format("open working store: {}", connection.error().message));
  if (auto ready = connection->execute_batch(kWorkingStoreBatch); !ready)
    return std::unexpected(fmt::format("initialize working store: {}", ready.error().message));
  return std::move(*connection);
}

}  // namespace persist
