#pragma once
// File names for connections that are opened with URI names allowed.

#include <string>
#include <string_view>

namespace sqlite {

// A relative path that begins with "file:" would be read as a URI; "./" in
// front keeps it a plain file name. Every other path comes back unchanged.
std::string uri_safe_filename(std::string_view path);

}  // namespace sqlite
