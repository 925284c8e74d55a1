#include "sqlite/backup.h"

#include <sqlite3.h>

namespace sqlite {

Result<void> backup(Connection& source, Connection& destination, int pages_per_step) {
  sqlite3_backup* copy = sqlite3_backup_init(destination.handle(), "main", source.handle(), "main");
  if (copy == nullptr) return std::unexpected(error_of(destination.handle(), sqlite3_errcode(destination.handle())));
  int rc = SQLITE_OK;
  do {
    rc = sqlite3_backup_step(copy, pages_per_step);
  } while (rc == SQLITE_OK);
  const int finished = sqlite3_backup_finish(copy);
  if (rc != SQLITE_DONE) return std::unexpected(error_of(destination.handle(), rc));
  if (finished != SQLITE_OK) return std::unexpected(error_of(destination.handle(), finished));
  return {};
}

}  // namespace sqlite
