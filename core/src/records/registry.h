#pragma once
// Record types by name, for tools that read and write a record named on their
// command line.

#include <expected>
#include <string>
#include <string_view>

namespace records {

struct ProbeEntry {
  std::string_view name;
  // Reads the text as the record (tracking ignored keys when asked) and gives
  // its compact JSON, followed by one line per ignored key path; or the
  // reading message.
  std::expected<std::string, std::string> (*read_write)(std::string_view text, bool track_paths);
};

const ProbeEntry* find_probe(std::string_view name);

}  // namespace records
