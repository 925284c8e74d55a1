#pragma once
// Copies one database into another with the library's online backup.

#include "sqlite/connection.h"
#include "sqlite/error.h"

namespace sqlite {

// Replaces the main database of `destination` by that of `source`, copying
// `pages_per_step` pages at a time (all at once when negative). A busy or
// locked database ends the copy with that error.
Result<void> backup(Connection& source, Connection& destination, int pages_per_step = -1);

}  // namespace sqlite
