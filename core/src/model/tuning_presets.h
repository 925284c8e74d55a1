#pragma once
// The named open-string tunings of fretted instruments, string 1 (the
// highest as played) first. Staff-type commands, imports and the tablature
// lookups share them.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace command {

struct OpenString {
  std::string_view step;  // one letter "A" to "G", natural
  std::int32_t octave = 0;
};

// The preset's open strings, or none for a name that is not a preset.
std::optional<std::span<const OpenString>> tuning_preset(std::string_view name);

}  // namespace command
