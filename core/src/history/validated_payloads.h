#pragma once
// The process-wide set of snapshots already proven to restore to a valid
// document, so that a later verification may skip parsing them again.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <tuple>

#include "base/once_cell.h"

namespace history {

struct ValidatedKey {
  std::string digest;
  std::string document_id;
  bool legacy_font_heal = false;
  std::uint64_t revision = 0;
  friend auto operator<=>(const ValidatedKey&, const ValidatedKey&) = default;
};

inline constexpr std::size_t kValidatedPayloadsCapacity = 4096;

class ValidatedPayloads {
 public:
  bool contains(const ValidatedKey& key) const;
  // Empties the set first when it already holds the capacity or more.
  void insert(ValidatedKey key);
  std::size_t size() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::set<ValidatedKey> keys_;
};

// Made on first use and kept for the life of the process.
ValidatedPayloads& validated_payloads();

}  // namespace history
