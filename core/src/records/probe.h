#pragma once
// Reading and writing a record named at run time, for tools that take the
// type from their command line. The framework supplies the entry shape and
// the generic read-write step; the modules that own record types list them.

#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "records/api.h"

namespace records {

struct ProbeEntry {
  std::string_view name;
  // Reads the text as the record (tracking ignored keys when asked) and gives
  // its compact JSON, followed by one line per ignored key path; or the
  // reading message.
  std::expected<std::string, std::string> (*read_write)(std::string_view text, bool track_paths);
};

template <class T>
std::expected<std::string, std::string> probe_read_write(std::string_view text, bool track_paths) {
  IgnoredKeySet ignored;
  auto v = track_paths ? from_json_tracked<T>(text, ignored) : from_json<T>(text);
  if (!v) return std::unexpected(v.error().to_string());
  std::string out = to_json(*v);
  for (const auto& p : ignored) {
    out += "\nignored ";
    out += p;
  }
  return out;
}

template <class T>
constexpr ProbeEntry probe_entry(std::string_view name) {
  return ProbeEntry{name, &probe_read_write<T>};
}

}  // namespace records
