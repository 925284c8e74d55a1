#include "sqlite/uri_filename.h"

namespace sqlite {

std::string uri_safe_filename(std::string_view path) {
  if (path.starts_with("file:")) return "./" + std::string(path);
  return std::string(path);
}

}  // namespace sqlite
