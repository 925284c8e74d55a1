#pragma once
// File names for connections that are opened with URI names allowed.

#include <string>
#include <string_view>

namespace sqlite {

// A relative path that begins with "file:" would be read as a URI; "./" in
// front keeps it a plain file name. Every other path comes back unchanged.
std::string uri_safe_filename(std::string_view path);

// The name under which `path` opens the file it names, URI names allowed or
// not: besides "file:", the empty name (a private temporary database) and
// ":memory:" get "./" in front.
std::string plain_file_name(std::string_view path);

}  // namespace sqlite
