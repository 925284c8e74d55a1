#include "model/cast_off.h"

#include <algorithm>

namespace casting {

CastOff cast_off(CastOffState& state, std::size_t from) {
  const std::size_t n = state.count;
  const std::size_t m = std::min(n, from);
  std::vector<std::size_t> kept;
  for (std::size_t p : state.remembered)
    if (p >= m) kept.push_back(p);
  std::vector<std::size_t> built;
  bool unchanged = false;
  if (m < n) {
    for (std::size_t next = m;; ++next) {
      built.push_back(next);
      if (kept.size() == built.size() && kept == built) {
        unchanged = true;
        break;
      }
      if (built.size() == n - m) break;
    }
  }
  state.remembered = built;
  const std::size_t length = built.size();
  return CastOff{std::move(built), m, length, unchanged};
}

}  // namespace casting
