#include "sqlite/error.h"

#include <sqlite3.h>

namespace sqlite {

Error error_of(sqlite3* db, int rc) {
  if (db != nullptr && (sqlite3_extended_errcode(db) & 0xff) == (rc & 0xff)) {
    return Error{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
  }
  return Error{rc, sqlite3_errstr(rc)};
}

std::unexpected<Error> fail(int code, std::string message) {
  return std::unexpected(Error{code, std::move(message)});
}

}  // namespace sqlite
