#pragma once
// Runs of holders two versions of an events table still share, found by
// comparing the holders as bytes, a block at a time.

#include <cstddef>
#include <cstring>

#include "model/events_table.h"

namespace model {

// How many holders from the start of `a` and `b` share their event. An edit
// leaves long runs of shared events, so whole blocks of holders are compared
// as bytes before the one that differs is looked for; no event is read.
inline std::size_t shared_run(const SharedEvent* a, const SharedEvent* b, std::size_t n) {
  static_assert(sizeof(SharedEvent) == sizeof(void*), "a holder is one pointer to its storage");
  const auto same_block = [&](std::size_t from, std::size_t len) {
    return std::memcmp(static_cast<const void*>(a + from), static_cast<const void*>(b + from),
                       len * sizeof(SharedEvent)) == 0;
  };
  // Large blocks first, then small ones around the first difference.
  constexpr std::size_t kLarge = 2048;
  constexpr std::size_t kSmall = 32;
  std::size_t k = 0;
  while (k + kLarge <= n && same_block(k, kLarge)) k += kLarge;
  while (k + kSmall <= n && same_block(k, kSmall)) k += kSmall;
  while (k < n && same_storage(a[k], b[k])) ++k;
  return k;
}

// The same from the ends: how many holders before `a_end` and `b_end` share
// their event, at most `n`.
inline std::size_t shared_run_back(const SharedEvent* a_end, const SharedEvent* b_end, std::size_t n) {
  const auto same_block = [&](std::size_t from, std::size_t len) {
    return std::memcmp(static_cast<const void*>(a_end - from - len), static_cast<const void*>(b_end - from - len),
                       len * sizeof(SharedEvent)) == 0;
  };
  constexpr std::size_t kLarge = 2048;
  constexpr std::size_t kSmall = 32;
  std::size_t k = 0;
  while (k + kLarge <= n && same_block(k, kLarge)) k += kLarge;
  while (k + kSmall <= n && same_block(k, kSmall)) k += kSmall;
  while (k < n && same_storage(*(a_end - k - 1), *(b_end - k - 1))) ++k;
  return k;
}

}  // namespace model
