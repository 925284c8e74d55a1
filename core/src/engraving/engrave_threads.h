#pragma once
// How many threads engraving may use: the processors available to the process,
// unless the environment switch QUILLMARK_ENGRAVE_THREADS holds a decimal count.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engraving {

inline constexpr const char* kEngraveThreadsVar = "QUILLMARK_ENGRAVE_THREADS";

// The processors available to this process (its CPU affinity), or none when the
// system cannot tell.
std::optional<std::size_t> available_processors();

// An optional leading "+" and decimal digits only, within 64 bits; anything
// else (blanks, signs, letters, overflow, nothing at all) is none.
std::optional<std::uint64_t> parse_thread_count(std::string_view text);

// The switch's value when it parses, 0 included, else the processor count
// (1 when unknown). The processor count is computed once; the switch is read
// on every call, so a thread count can be changed between runs.
std::uint64_t engrave_threads();

}  // namespace engraving
