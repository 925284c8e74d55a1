#include "engraving/par_block.h"

#include <algorithm>

namespace engraving {

std::size_t par_block(std::size_t items, std::size_t workers) {
  // 128-bit, so that four times a huge worker count cannot wrap to zero.
  const unsigned __int128 share = 4 * static_cast<unsigned __int128>(std::max<std::size_t>(workers, 1));
  const auto q = static_cast<std::size_t>((items + share - 1) / share);
  return q >= 2 ? q : 1;
}

}  // namespace engraving
