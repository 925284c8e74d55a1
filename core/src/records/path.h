#pragma once
// Where a value stands while a document is read in the mode that reports
// every key no field takes: a chain of steps from the root, turned into text
// ("events.4.tuplet.?.unit") only when a key is reported.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace records {

struct KeyPath {
  enum class Step : std::uint8_t { Root, Key, Index, Optional };
  Step step = Step::Root;
  const KeyPath* parent = nullptr;
  std::string_view key;
  std::uint64_t index = 0;

  KeyPath child_key(std::string_view k) const { return {Step::Key, this, k, 0}; }
  KeyPath child_index(std::uint64_t i) const { return {Step::Index, this, {}, i}; }
  KeyPath child_optional() const { return {Step::Optional, this, {}, 0}; }

  std::string text() const;
};

// Paths of keys no field took, sorted byte by byte, without repeats.
using IgnoredKeySet = std::set<std::string>;

}  // namespace records
