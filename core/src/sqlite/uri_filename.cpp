#include "sqlite/uri_filename.h"

namespace sqlite {

std::string uri_safe_filename(std::string_view path) {
  if (path.starts_with("file:")) return "./" + std::string(path);
  return std::string(path);
}

std::string plain_file_name(std::string_view path) {
  if (path.empty() || path == ":memory:") return "./" + std::string(path);
  return uri_safe_filename(path);
}

}  // namespace sqlite
