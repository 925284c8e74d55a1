#pragma once
// How many items a fan-out participant takes at a time: about a quarter of an
// equal share, so a participant that finishes early takes further blocks.

#include <cstddef>

namespace engraving {

// ceil(items / (4 × workers)), at least 1. Callers pass at least one worker;
// none is taken as one rather than dividing by zero.
std::size_t par_block(std::size_t items, std::size_t workers);

}  // namespace engraving
