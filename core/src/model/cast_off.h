#pragma once
// The restart list of the spacing code's cast-off: from which position
// systems must be cast off again, and whether the positions it would build
// are the ones it remembered from the previous run.

#include <cstddef>
#include <vector>

namespace casting {

struct CastOffState {
  std::size_t count = 0;             // positions in the run
  std::vector<std::size_t> remembered;  // what the previous cast-off built
};

struct CastOff {
  std::vector<std::size_t> positions;
  std::size_t first = 0;
  std::size_t count = 0;
  bool unchanged = false;  // stopped early: the rest is as remembered

  friend bool operator==(const CastOff&, const CastOff&) = default;
};

// Builds the positions from `from` on (at most the run's count) and replaces
// the remembered list with them.
CastOff cast_off(CastOffState& state, std::size_t from);

}  // namespace casting
